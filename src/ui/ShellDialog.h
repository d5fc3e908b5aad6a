#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class JsonListModel;

// The alert or action sheet on display, as the shell's QML draws it: typed properties for the
// texts and the popover anchor, and two lists for the actions (title, style "default" | "cancel"
// | "destructive", preferred) and the text fields (placeholder, text, secure, numeric, multiline).
// `shown` is false while nothing is on display; the lists are then empty. The fields' views report
// every change (setFieldText), so an answer carries what the fields hold.
class ShellDialog final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShellDialog)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the shell")
    Q_MOC_INCLUDE("ui/JsonListModel.h")

    Q_PROPERTY(bool shown READ shown NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString message READ message NOTIFY changed FINAL)
    Q_PROPERTY(JsonListModel* actions READ actions CONSTANT FINAL)
    Q_PROPERTY(JsonListModel* fields READ fields CONSTANT FINAL)
    Q_PROPERTY(int actionCount READ actionCount NOTIFY changed FINAL)
    // The index of the preferred action, else of the only action, else -1 (taken by Enter).
    Q_PROPERTY(int preferredAction READ preferredAction NOTIFY changed FINAL)
    // Whether one action is marked preferred (it is bold; without one, no action is).
    Q_PROPERTY(bool hasPreferred READ hasPreferred NOTIFY changed FINAL)
    // Of two actions side by side, the one at the right, where reading starts: the cancel action
    // whatever order the actions were given in (without one, the first given).
    Q_PROPERTY(int rightAction READ rightAction NOTIFY changed FINAL)
    // Sheets show their cancel action apart: its index (-1 for none) and title, and the index
    // of the first other action.
    Q_PROPERTY(int cancelAction READ cancelAction NOTIFY changed FINAL)
    Q_PROPERTY(QString cancelTitle READ cancelTitle NOTIFY changed FINAL)
    Q_PROPERTY(int firstOtherAction READ firstOtherAction NOTIFY changed FINAL)
    // The action Escape takes: the cancel action, else the only action (an alert that only
    // closes), else -1 (the dialog stays).
    Q_PROPERTY(int escapeAction READ escapeAction NOTIFY changed FINAL)
    // Sheets on wide windows point at this window position; `arrowUp` says from which side.
    Q_PROPERTY(bool hasAnchor READ hasAnchor NOTIFY changed FINAL)
    Q_PROPERTY(QPointF anchor READ anchor NOTIFY changed FINAL)
    Q_PROPERTY(bool arrowUp READ arrowUp NOTIFY changed FINAL)

public:
    // No default argument: a default-constructible type would be registered as creatable.
    explicit ShellDialog(QObject* parent);
    ~ShellDialog() override;

    struct Action {
        QString title;
        QString style;
        bool preferred = false;
    };
    struct Field {
        QString placeholder;
        QString text;
        bool secure = false;
        bool numeric = false;
        bool multiline = false;
    };
    struct Content {
        QString title;
        QString message;
        QList<Action> actions;
        QList<Field> fields;
        bool hasAnchor = false;
        QPointF anchor;
        bool arrowUp = true;
    };
    void show(const Content& content);
    void clear();

    [[nodiscard]] bool shown() const { return m_shown; }
    [[nodiscard]] QString title() const { return m_content.title; }
    [[nodiscard]] QString message() const { return m_content.message; }
    [[nodiscard]] JsonListModel* actions() const { return m_actions; }
    [[nodiscard]] JsonListModel* fields() const { return m_fields; }
    [[nodiscard]] int actionCount() const { return int(m_content.actions.size()); }
    [[nodiscard]] int preferredAction() const;
    [[nodiscard]] bool hasPreferred() const;
    [[nodiscard]] int rightAction() const;
    [[nodiscard]] int cancelAction() const;
    [[nodiscard]] QString cancelTitle() const;
    [[nodiscard]] int firstOtherAction() const;
    [[nodiscard]] int escapeAction() const;
    [[nodiscard]] bool hasAnchor() const { return m_content.hasAnchor; }
    [[nodiscard]] QPointF anchor() const { return m_content.anchor; }
    [[nodiscard]] bool arrowUp() const { return m_content.arrowUp; }
    // What the fields hold now, in order.
    Q_INVOKABLE QStringList fieldTexts() const { return m_fieldTexts; }
    Q_INVOKABLE void setFieldText(int field, const QString& text);

signals:
    void changed();

private:
    [[nodiscard]] int firstAction(const std::function<bool(const Action&)>& test) const;

    bool m_shown = false;
    Content m_content;
    QStringList m_fieldTexts;
    JsonListModel* m_actions;
    JsonListModel* m_fields;
};
