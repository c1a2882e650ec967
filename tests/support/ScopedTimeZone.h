#pragma once
// Puts the process into a time zone for one test and back afterwards: conversions between
// local time and UTC are identities in UTC, where the build machines run.
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

class CScopedTimeZone
{
public:
    explicit CScopedTimeZone(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~CScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    CScopedTimeZone(const CScopedTimeZone&) = delete;
    CScopedTimeZone& operator=(const CScopedTimeZone&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};
