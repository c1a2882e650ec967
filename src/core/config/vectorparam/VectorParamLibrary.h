#pragma once
// The optional vector-parametrisation plug-in library: loaded once by the application from
// the program's own folder (never by a search path), its revision for the version line,
// and its objects. A library without Create_VectorParam loads, but makes no objects.
#include "core/config/vectorparam/VectorParamPlugin.h"

#include <QLibrary>
#include <QString>

class CVectorParamLibrary
{
public:
    // Loads the library at the path (the file name may leave out "lib" and ".so"); an
    // earlier one is unloaded first. False, and nothing loaded, when it cannot be loaded.
    bool Load(const QString& path);
    void Unload();
    bool IsLoaded() const { return m_library.isLoaded(); }
    // The library's file as loaded: the name the user knows the plug-in by.
    QString FileName() const { return m_library.fileName(); }

    // The revision the library gives, cut to its buffer; empty without the function.
    QString GetRevision() const;
    bool HasRevision() const { return m_revision != nullptr; }
    bool CanCreate() const { return m_create != nullptr; }
    // A new object, null when the library exports no Create_VectorParam or made none.
    CVectorParamPlugin* CreateObject() const;
    // Destroys an object of CreateObject; without Destroy_VectorParam it is left alone.
    void DestroyObject(CVectorParamPlugin* object) const;

private:
    QLibrary m_library;
    CreateVectorParamFn m_create = nullptr;
    DestroyVectorParamFn m_destroy = nullptr;
    GetSvnRevisionFn m_revision = nullptr;
};

// The program's one library, loaded by the application when it is made.
CVectorParamLibrary& VectorParamLibrary();
