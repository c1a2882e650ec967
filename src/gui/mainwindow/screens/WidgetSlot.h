#pragma once
// The place of a widget, grid or list that a later part of the program puts into a screen
// or the form: it carries the control id (object name "ctrl<id>") and the placeholder
// text of its template, and draws an empty panel (or strip) of its size.
#include <QWidget>

class CWidgetSlot : public QWidget
{
    Q_OBJECT
public:
    enum class ELook { Panel, Strip };

    CWidgetSlot(int ctrlId, const QString& placeholder, ELook look, QWidget* parent);

    QString GetPlaceholder() const { return m_placeholder; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_placeholder;
    ELook m_look;
};
