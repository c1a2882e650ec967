/*
 * Loads a plug-in library at run time and reaches it through three resolved function pointers,
 * which are valid from a successful Load to the next Unload and null where the library lacks the
 * export.
 */
#include "core/config/vectorparam/VectorParamLibrary.h"

#include "core/util/CodePage.h"

#include <algorithm>
#include <array>

bool CVectorParamLibrary::Load(const QString& path)
{
    Unload();
    m_library.setFileName(path);
    // Unload has already cleared the pointers, so a failed load leaves none from the earlier
    // library.
    if (!m_library.load())
        return false;
    m_create = reinterpret_cast<CreateVectorParamFn>(m_library.resolve("Create_VectorParam"));
    m_destroy = reinterpret_cast<DestroyVectorParamFn>(m_library.resolve("Destroy_VectorParam"));
    m_revision = reinterpret_cast<GetSvnRevisionFn>(m_library.resolve("Get_SvnRevision"));
    return true;
}

void CVectorParamLibrary::Unload()
{
    m_create = nullptr;
    m_destroy = nullptr;
    m_revision = nullptr;
    if (m_library.isLoaded())
        m_library.unload();
}

QString CVectorParamLibrary::GetRevision() const
{
    if (!m_revision)
        return {};
    std::array<char, VP_REVISION_LENGTH> buffer{};
    m_revision(buffer.data(), VP_REVISION_LENGTH);
    // A revision that fills all 40 bytes loses its last one here, which keeps the search below
    // inside the buffer: 39 characters remain.
    buffer.back() = '\0';
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    return CodePageToWide(QByteArrayView(buffer.data(), end - buffer.begin()), CP_THREAD_ACP);
}

CVectorParamPlugin* CVectorParamLibrary::CreateObject() const
{
    return m_create ? m_create() : nullptr;
}

void CVectorParamLibrary::DestroyObject(CVectorParamPlugin* object) const
{
    if (object && m_destroy)
        m_destroy(object);
}

CVectorParamLibrary& VectorParamLibrary()
{
    static CVectorParamLibrary library;
    return library;
}
