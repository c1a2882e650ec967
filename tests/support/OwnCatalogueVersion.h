#pragma once
// A catalogue version of the test's own, as a meter may find one at its next identification:
// the definitions of the meter's version, some of them changed (a variant of its own in the
// macro's ring, as the catalogue links a changed line) or missing. The catalogue holds it while
// the object lives; Enter moves the meter to it and Leave back, each with the meter's message
// to the windows; the destructor leaves and takes the version out again.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class COwnCatalogueVersion
{
public:
    static constexpr int NUMBER = 9999;

    COwnCatalogueVersion(CMatrixCatalogue& catalogue, CUSM* meter)
        : m_catalogue(catalogue), m_meter(meter), m_shipped(meter->GetVersionNumber()), m_from(meter->GetUsmWerte())
    {
        std::uint32_t used = 0;
        for (const CUSMWerte* version : catalogue.versions)
            used |= version->versionBit;
        for (int i = 0; i < kMaxVersions && m_bit == 0; ++i)
            if (!(used & (1u << i)))
                m_bit = 1u << i;
        EXPECT_NE(m_bit, 0u) << "no version bit left for the test's own version";
        m_version = new CUSMWerte(NUMBER, QString());
        m_version->versionBit = m_bit;
        if (m_from) {
            for (int language = 0; language < kLanguageCount; ++language)
                m_version->headers[language] = m_from->headers[language];
            m_version->pathNumbers = m_from->pathNumbers;
            for (Cusewert* def : *m_from) {
                def->versionBits |= m_bit;
                m_version->push_back(def);
            }
        }
        catalogue.versions.push_back(m_version);
    }

    ~COwnCatalogueVersion()
    {
        Leave();
        m_catalogue.versions.erase(std::remove(m_catalogue.versions.begin(), m_catalogue.versions.end(), m_version),
                                   m_catalogue.versions.end());
        if (m_from)
            for (Cusewert* def : *m_from)
                def->versionBits &= ~m_bit;
        for (const std::unique_ptr<Cusewert>& own : m_own) {
            Cusewert* before = own.get();
            while (before->nextVariant != own.get())
                before = before->nextVariant;
            before->nextVariant = own->nextVariant;
        }
        delete m_version;
    }

    COwnCatalogueVersion(const COwnCatalogueVersion&) = delete;
    COwnCatalogueVersion& operator=(const COwnCatalogueVersion&) = delete;

    // The macro is not in this version.
    void Drop(const QString& macro)
    {
        Cusewert* shipped = Shipped(macro);
        if (!shipped)
            return;
        shipped->versionBits &= ~m_bit;
        m_version->erase(std::find(m_version->begin(), m_version->end(), shipped));
    }

    // The macro's definition in this version: the shipped one's fields as change leaves them.
    Cusewert* Change(const QString& macro, const std::function<void(Cusewert&)>& change)
    {
        Cusewert* shipped = Shipped(macro);
        if (!shipped)
            return nullptr;
        auto own = std::make_unique<Cusewert>();
        own->macro = shipped->macro;
        for (int i = 0; i < 3; ++i)
            own->spare[i] = shipped->spare[i];
        own->reg = shipped->reg;
        own->count = shipped->count;
        own->coordLetters = shipped->coordLetters;
        own->coordNumber = shipped->coordNumber;
        own->type = shipped->type;
        own->accessClass = shipped->accessClass;
        own->isUnsigned = shipped->isUnsigned;
        own->isHex = shipped->isHex;
        own->advanced = shipped->advanced;
        own->protection = shipped->protection;
        for (int i = 0; i < 4; ++i)
            own->units[i] = shipped->units[i];
        for (int language = 0; language < kLanguageCount; ++language) {
            own->enums[language] = shipped->enums[language];
            own->descriptions[language] = shipped->descriptions[language];
            own->texts[language] = shipped->texts[language];
        }
        own->unitSelector = shipped->unitSelector;
        own->format = shipped->format;
        own->bitNames = shipped->bitNames;
        change(*own);
        shipped->versionBits &= ~m_bit;
        own->versionBits = m_bit;
        own->nextVariant = shipped->nextVariant;
        shipped->nextVariant = own.get();
        *std::find(m_version->begin(), m_version->end(), shipped) = own.get();
        m_own.push_back(std::move(own));
        return m_own.back().get();
    }

    void Enter()
    {
        m_meter->SetMatrixVersion(NUMBER);
        QCoreApplication::sendPostedEvents();
    }
    void Leave()
    {
        if (m_meter->GetVersionNumber() != NUMBER)
            return;
        m_meter->SetMatrixVersion(m_shipped);
        QCoreApplication::sendPostedEvents();
    }

private:
    Cusewert* Shipped(const QString& macro) const
    {
        Cusewert* def = m_from ? m_from->FindByMacro(macro) : nullptr;
        EXPECT_NE(def, nullptr) << "no " << macro.toStdString() << " in the meter's version";
        return def && std::find(m_version->begin(), m_version->end(), def) != m_version->end() ? def : nullptr;
    }

    CMatrixCatalogue& m_catalogue;
    CUSM* m_meter;
    int m_shipped;
    CUSMWerte* m_from;
    CUSMWerte* m_version = nullptr;
    std::uint32_t m_bit = 0;
    std::vector<std::unique_ptr<Cusewert>> m_own;
};
