#pragma once
// The tree of a catalogue version's value definitions, grouped by menu with a text
// filter. It reads the definitions through a small source interface (the catalogue's is
// CCatalogueTreeSource); item data is the definition.
#include "gui/ui/controls/SparkTree.h"

#include <QString>

class CUSMWerte;

// One value definition as the tree shows it.
struct sValueTreeEntry
{
    const void* definition = nullptr; // handed back as the selected item's data
    QString macro;                    // the definition's macro name, which identifies it
    QString coordPrefix;              // the coordinate letters: a change starts a group
    QString menuText;                 // the group's text
    QString displayText;              // the item's text
    bool numeric = true;              // false for text values
};

// The definitions of one catalogue version, in catalogue order.
class CValueTreeSource
{
public:
    virtual ~CValueTreeSource() = default;
    virtual int Count() const = 0;
    virtual sValueTreeEntry Entry(int index) const = 0;
    // Whether a definition passes the user's filter text (empty: every visible one).
    virtual bool MatchesFilter(int index, const QString& filter) const = 0;
};

class CTreeValues : public CSparkTree
{
    Q_OBJECT
public:
    explicit CTreeValues(QWidget* parent = nullptr);

    // Refills the tree; the selected definition stays selected when it is still offered.
    void Fill(const CValueTreeSource& version, const QString& filter, bool numericOnly);
    // The same for an installed catalogue version.
    void Fill(const CUSMWerte* version, const QString& filter, bool numericOnly);
    const void* GetSelectedDefinition() const;
    QString GetFilter() const { return m_filter; }

    static constexpr int kItemHeight = 20;

private:
    QString m_filter;
};
