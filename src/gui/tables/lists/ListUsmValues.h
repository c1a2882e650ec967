#pragma once
// The value groups of the meter-values screen: one list per menu of the frame's meter's
// catalogue version, hidden when the filter leaves none of its values or its title names a
// path the meter lacks. The selection is kept by the coordinate letters of its first value.
#include "core/tables/lists/ValueListXml.h"
#include "gui/tables/lists/ValueListHoverList.h"

class CListUsmValues : public CValueListHoverList
{
    Q_OBJECT
public:
    explicit CListUsmValues(QWidget* parent = nullptr);

    void Rebuild(bool keep) override;
    void ReadSettings(const xmlNode* element) override;
    void WriteSettings(xmlNode* element) const override;

    const ValueListArray& GetGroups() const { return m_groups; }

protected:
    void OnLanguageChanged() override;

private:
    // The coordinate letters of a group's first value for the meter.
    static QString GroupLetters(const sValueList* group, const CUSM* meter);
    sValueList* FindGroup(const QString& letters, const CUSM* meter) const;

    ValueListArray m_groups;
};
