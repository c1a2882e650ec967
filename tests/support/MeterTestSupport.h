#pragma once
// A catalogue loaded from the build's program data, the error tables, and a settings folder
// of the test's own, for tests that build meters without the start-up.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/platform/MessageBox.h"
#include "support/MessageBoxCapture.h"
#include "support/ProgramData.h"
#include "support/TestApp.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class MeterTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_catalogueDir = std::make_unique<QTemporaryDir>();
        s_catalogue = std::make_unique<CMatrixCatalogue>();
        ASSERT_TRUE(s_catalogue->Load(QV_PROGRAM_DATA, s_catalogueDir->path()));
        LoadErrorTablesFrom(QStringLiteral(QV_PROGRAM_DATA));
    }

    static void TearDownTestSuite()
    {
        SetMeterCatalogue(nullptr);
        s_catalogue.reset();
        s_catalogueDir.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetMeterCatalogue(s_catalogue.get());
        theApp.SetSettingsDir(m_dir.path());
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    CMessageBoxCapture m_boxes;
    static inline std::unique_ptr<QTemporaryDir> s_catalogueDir;
    static inline std::unique_ptr<CMatrixCatalogue> s_catalogue;
};
