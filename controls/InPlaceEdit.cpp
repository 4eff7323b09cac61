#include "controls/InPlaceEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>

namespace tickora {

namespace {

// Room the text needs beyond its own width, as the list's label editor keeps it.
constexpr int kTextSlack = 5;

bool IsEditorKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Escape:
        return true;
    default:
        return (key.modifiers() & Qt::ControlModifier) != 0;
    }
}

}  // namespace

CInPlaceEdit::CInPlaceEdit(int iItem, int iSubItem, void* lParam, const QString& strInitText,
                           QWidget* parent)
    : QLineEdit(parent),
      m_iItem(iItem),
      m_iSubItem(iSubItem),
      m_lParam(lParam),
      m_strInitText(strInitText)
{
    setObjectName(QString::number(kControlId));
    if (parent)
        setFont(parent->font());
    setText(m_strInitText);
    selectAll();
    connect(this, &QLineEdit::textEdited, this, [this] { GrowToText(); });
}

CInPlaceEdit::~CInPlaceEdit() = default;

bool CInPlaceEdit::event(QEvent* event)
{
    // Return, Delete, Escape and Ctrl combinations belong to the editor: no shortcut of the
    // main window may take them while a cell is being edited.
    if (event->type() == QEvent::ShortcutOverride && IsEditorKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_bESC = key == Qt::Key_Escape;
        // Handing the focus back to the list ends the edit; the end itself is the focus loss.
        QWidget* target = m_focusTarget ? m_focusTarget.data() : parentWidget();
        if (target)
            target->setFocus(Qt::OtherFocusReason);
        // Without an active window no focus moves; the edit still has to end.
        EndEdit(m_bESC);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The editor's own context menu takes the focus for a moment; that is no end.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    EndEdit(m_bESC);
}

void CInPlaceEdit::EndEdit(bool bCancelled)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    const QString typed = text();
    emit endLabelEdit(m_iItem, m_iSubItem, m_lParam, typed, bCancelled);
    hide();
    deleteLater();
}

void CInPlaceEdit::GrowToText()
{
    QWidget* list = parentWidget();
    if (!list)
        return;
    // The frame and the edit's inner margins around the text.
    const int chrome = width() - contentsRect().width() + 2 * 2;
    const int wanted = fontMetrics().horizontalAdvance(text()) + kTextSlack + chrome;
    if (wanted <= width())
        return;
    const int room = list->rect().right() + 1 - x();
    const int newWidth = std::min(wanted, room);
    if (newWidth > width()) {
        resize(newWidth, height());
        update();
    }
}

}  // namespace tickora
