/*
 * Holds one dialog's content and turns it into what the view binds to. Showing a dialog copies its
 * actions and fields into two list models and seeds the editable texts, and clearing empties all
 * of these. The index queries search the stored actions, whose order matches the list rows, so an
 * index fits both.
 */
#include "ui/ShellDialog.h"

#include "ui/JsonListModel.h"

#include <QJsonArray>
#include <QJsonObject>

ShellDialog::ShellDialog(QObject* parent)
    : QObject(parent)
    , m_actions(
          new JsonListModel({ QStringLiteral("title"), QStringLiteral("style"), QStringLiteral("preferred") },
              JsonListModel::Values::AsJson, this))
    , m_fields(new JsonListModel({ QStringLiteral("placeholder"), QStringLiteral("text"),
                                     QStringLiteral("secure"), QStringLiteral("numeric"), QStringLiteral("multiline") },
          JsonListModel::Values::AsJson, this))
{
}

ShellDialog::~ShellDialog() = default;

void ShellDialog::show(const Content& content)
{
    m_content = content;
    m_shown = true;
    QJsonArray actions;
    for (const Action& action : content.actions) {
        actions.append(QJsonObject { { QStringLiteral("title"), action.title },
            { QStringLiteral("style"), action.style }, { QStringLiteral("preferred"), action.preferred } });
    }
    QJsonArray fields;
    // Seeded in the same loop as the rows, so field i's text sits at index i even if the user
    // never edits it.
    m_fieldTexts.clear();
    for (const Field& field : content.fields) {
        fields.append(QJsonObject { { QStringLiteral("placeholder"), field.placeholder },
            { QStringLiteral("text"), field.text }, { QStringLiteral("secure"), field.secure },
            { QStringLiteral("numeric"), field.numeric }, { QStringLiteral("multiline"), field.multiline } });
        m_fieldTexts.append(field.text);
    }
    m_actions->replace(actions);
    m_fields->replace(fields);
    // Emitted last, so bindings that re-read on it find content, texts and both lists already
    // matching.
    emit changed();
}

void ShellDialog::clear()
{
    // A repeated clear emits nothing.
    if (!m_shown)
        return;
    m_shown = false;
    m_content = {};
    m_actions->clear();
    m_fields->clear();
    m_fieldTexts.clear();
    emit changed();
}

void ShellDialog::setFieldText(int field, const QString& text)
{
    // An index outside the current fields is ignored, such as one arriving after clear() emptied
    // the texts.
    if (field >= 0 && field < m_fieldTexts.size())
        m_fieldTexts[field] = text;
}

int ShellDialog::firstAction(const std::function<bool(const Action&)>& test) const
{
    // The earliest match wins when several actions qualify.
    for (int i = 0; i < m_content.actions.size(); ++i) {
        if (test(m_content.actions.at(i)))
            return i;
    }
    return -1;
}

int ShellDialog::preferredAction() const
{
    const int preferred = firstAction([](const Action& action) { return action.preferred; });
    if (preferred >= 0)
        return preferred;
    // With two actions and none preferred this gives -1, while hasPreferred() is false even for a
    // lone unmarked action.
    return m_content.actions.size() == 1 ? 0 : -1;
}

bool ShellDialog::hasPreferred() const
{
    return firstAction([](const Action& action) { return action.preferred; }) >= 0;
}

int ShellDialog::rightAction() const
{
    const int cancel = cancelAction();
    // For a delete action followed by a cancel action this gives 1; with no cancel action, or no
    // actions, it gives 0.
    return cancel >= 0 ? cancel : 0;
}

int ShellDialog::cancelAction() const
{
    return firstAction([](const Action& action) { return action.style == QLatin1String("cancel"); });
}

int ShellDialog::escapeAction() const
{
    const int cancel = cancelAction();
    if (cancel >= 0)
        return cancel;
    return m_content.actions.size() == 1 ? 0 : -1;
}

QString ShellDialog::cancelTitle() const
{
    const int cancel = cancelAction();
    return cancel >= 0 ? m_content.actions.at(cancel).title : QString();
}

int ShellDialog::firstOtherAction() const
{
    return firstAction([](const Action& action) { return action.style != QLatin1String("cancel"); });
}
