/*
 * Collects serial ports from the system's list and from a folder of links, merges them into one
 * entry per device and sorts them for display. The two Enum functions give sources of the same
 * shape, with the canonical device as the key by which MergeSerialPorts recognises one port under
 * two names. NaturalLess then sets the order of the merged list.
 */
#include "core/config/usmsettings/SerialPorts.h"

#include "core/meter/modbus/SerialDevice.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The digit run that starts at pos, without its leading zeros.
QStringView DigitRun(QStringView text, qsizetype& pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    QStringView run = text.sliced(start, pos - start);
    // Keeps at least one digit: "007" becomes "7" and "000" becomes "0", not an empty run.
    while (run.size() > 1 && run.front() == u'0')
        run = run.sliced(1);
    return run;
}

} // namespace

bool NaturalLess(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            // For "ttyUSB2" and "ttyUSB10" the runs are "2" and "10"; one digit against two
            // decides without converting, so a long run cannot overflow.
            const QStringView x = DigitRun(a, i);
            const QStringView y = DigitRun(b, j);
            // A longer run without leading zeros is the larger number.
            if (x.size() != y.size())
                return x.size() < y.size();
            if (const int c = x.compare(y); c != 0)
                return c < 0;
            // DigitRun has already moved i and j past their runs, so the increments below must be
            // skipped.
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // One text is used up: the one with less left comes first. "tty01" and "tty1" both end here
    // with nothing left, so neither is less.
    return a.size() - i < b.size() - j;
}

std::vector<sSerialPortItem> MergeSerialPorts(const std::vector<sSerialPortSource>& described,
                                              const std::vector<sSerialPortSource>& byId)
{
    std::vector<sSerialPortItem> items;
    const auto add = [&items](const sSerialPortSource& port) {
        const bool listed = std::any_of(items.begin(), items.end(), [&port](const sSerialPortItem& item) {
            return item.canonical == port.canonical || item.name == port.name;
        });
        if (listed || port.name.isEmpty())
            return;
        const QString text = port.description.isEmpty() ? port.name
                                                        : port.name + QStringLiteral(" (") + port.description + u')';
        items.push_back({port.name, port.canonical, text});
    };
    // Goes first because add keeps the first entry of a device: the name with a description wins
    // over the bare link.
    for (const sSerialPortSource& port : described)
        add(port);
    for (const sSerialPortSource& port : byId)
        add(port);
    // Stable, so names that compare equal, such as "tty01" and "tty1", keep the order of their
    // sources.
    std::stable_sort(items.begin(), items.end(),
                     [](const sSerialPortItem& a, const sSerialPortItem& b) { return NaturalLess(a.name, b.name); });
    return items;
}

std::vector<sSerialPortSource> EnumSerialPortsSystem()
{
    std::vector<sSerialPortSource> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back({info.portName(), info.description(), CanonicalSerialDevice(info.systemLocation())});
    return ports;
}

std::vector<sSerialPortSource> EnumSerialPortsById(const QString& folder)
{
    std::vector<sSerialPortSource> ports;
    // The links lead to device files, which QDir lists only with the System filter.
    const QFileInfoList links = QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    // absoluteFilePath does not follow the link, so the name stays the link's own path and only
    // the canonical field holds its target.
    for (const QFileInfo& link : links)
        ports.push_back({link.absoluteFilePath(), {}, CanonicalSerialDevice(link.absoluteFilePath())});
    return ports;
}
