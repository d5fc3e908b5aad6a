#pragma once

#include "ui/Screen.h"

// The sign-up screen, pushed from the sign-in screen: creates an account (which does not sign
// in; the server mails the activation code) and goes back.
class SignUpScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignUpScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")

    // The view's texts.
    Q_PROPERTY(QString activationNote READ activationNote CONSTANT FINAL)
    Q_PROPERTY(QString usernamePlaceholder READ usernamePlaceholder CONSTANT FINAL)
    Q_PROPERTY(QString emailPlaceholder READ emailPlaceholder CONSTANT FINAL)
    Q_PROPERTY(QString passwordPlaceholder READ passwordPlaceholder CONSTANT FINAL)
    Q_PROPERTY(QString passwordAgainPlaceholder READ passwordAgainPlaceholder CONSTANT FINAL)
    Q_PROPERTY(QString signupTitle READ signupTitle CONSTANT FINAL)

public:
    explicit SignUpScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] static QString activationNote();
    [[nodiscard]] static QString usernamePlaceholder();
    [[nodiscard]] static QString emailPlaceholder();
    [[nodiscard]] static QString passwordPlaceholder();
    [[nodiscard]] static QString passwordAgainPlaceholder();
    [[nodiscard]] static QString signupTitle();

    [[nodiscard]] QUrl viewUrl() const override { return viewAt(QStringLiteral("account/SignUp.qml")); }

    // The sign-up button, with the four fields as typed.
    Q_INVOKABLE void signup(
        const QString& username, const QString& email, const QString& password1, const QString& password2);
};
