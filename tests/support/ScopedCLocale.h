#pragma once
// Puts the C library into one of the users' locales for one test and back afterwards, as Qt
// does at the start from the desktop's LANG: printf, strtod, strftime and strerror then follow
// it. The build makes the locales into build/locales (beside the test programs) from the C
// library's locale sources, Debian's package "locales".
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QtGlobal>
#include <clocale>
#include <string>

// A locale with a decimal comma, Polish messages and Polish names of days and months.
inline constexpr const char* DECIMAL_COMMA_LOCALE = "pl_PL.UTF-8";

class CScopedCLocale
{
public:
    // name: a locale such as "pl_PL.UTF-8".
    explicit CScopedCLocale(const char* name) : m_old(std::setlocale(LC_ALL, nullptr))
    {
        const bool hadPath = qEnvironmentVariableIsSet("LOCPATH");
        const QByteArray oldPath = qgetenv("LOCPATH");
        qputenv("LOCPATH", QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/locales")));
        m_active = std::setlocale(LC_ALL, name) != nullptr;
        if (hadPath)
            qputenv("LOCPATH", oldPath);
        else
            qunsetenv("LOCPATH");
    }
    ~CScopedCLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    CScopedCLocale(const CScopedCLocale&) = delete;
    CScopedCLocale& operator=(const CScopedCLocale&) = delete;

    bool Active() const { return m_active; }

private:
    std::string m_old;
    bool m_active = false;
};

// Skips the test when the locale could not be had (the locale sources are not installed),
// or fails it where the run requires every peer (QV_REQUIRE_PEERS, as scripts/test.sh runs).
#define QV_REQUIRE_C_LOCALE(scoped, name)                                                        \
    do {                                                                                         \
        if (!(scoped).Active()) {                                                                \
            if (qEnvironmentVariableIsSet("QV_REQUIRE_PEERS"))                                   \
                FAIL() << "the locale " << (name) << " is missing in build/locales";             \
            GTEST_SKIP() << "the locale " << (name) << " is missing in build/locales";           \
        }                                                                                        \
    } while (false)
