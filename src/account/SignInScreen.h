#pragma once

#include "ui/Screen.h"
#include "ui/WaitedRequest.h"

// The sign-in screen: signs an account in, activates a new one with its mailed code, and asks
// the server to mail a forgotten account's details. Opened full-screen in its own navigation
// stack; a successful sign-in stores the session and closes it.
class SignInScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignInScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")

    // The view's texts.
    Q_PROPERTY(QString laterTitle READ laterTitle CONSTANT FINAL)
    Q_PROPERTY(QString invitation READ invitation CONSTANT FINAL)
    Q_PROPERTY(QString emailPlaceholder READ emailPlaceholder CONSTANT FINAL)
    Q_PROPERTY(QString passwordPlaceholder READ passwordPlaceholder CONSTANT FINAL)
    Q_PROPERTY(QString loginTitle READ loginTitle CONSTANT FINAL)
    Q_PROPERTY(QString forgotPasswordTitle READ forgotPasswordTitle CONSTANT FINAL)
    Q_PROPERTY(QString noAccountText READ noAccountText CONSTANT FINAL)
    Q_PROPERTY(QString signupTitle READ signupTitle CONSTANT FINAL)

public:
    explicit SignInScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] static QString laterTitle();
    [[nodiscard]] static QString invitation();
    [[nodiscard]] static QString emailPlaceholder();
    [[nodiscard]] static QString passwordPlaceholder();
    [[nodiscard]] static QString loginTitle();
    [[nodiscard]] static QString forgotPasswordTitle();
    [[nodiscard]] static QString noAccountText();
    [[nodiscard]] static QString signupTitle();

    [[nodiscard]] QUrl viewUrl() const override { return viewAt(QStringLiteral("account/SignIn.qml")); }

    // The sign-in button, with the fields as typed.
    Q_INVOKABLE void pressLogin(const QString& email, const QString& password);
    // The forgot-password button: the prompt for the address.
    Q_INVOKABLE void recoverPassword();
    // The later / close buttons.
    Q_INVOKABLE void cancel();
    // The sign-up button.
    Q_INVOKABLE void openSignup();

    // The activation prompt and its two requests (public for the prompt's actions and tests).
    void accountActivate();
    void activateAccountWithCode(const QString& code);
    void recoverPasswordWithEmail(const QString& text);

    static const QString kError; // "خطأ"
    static const QString kCheckConnection; // "تأكد من اتصالك بالانترنت"
    static const QString kInvalidEmail; // "الرجاء ادخال بريد الكتروني صحيح"
    static const QString kEmailPlaceholder; // "البريد الالكتروني"

    // How the account screens wait for their requests: the connection checked with their own
    // words (or not at all), and "خطأ" over the usual retry text when the exchange fails.
    enum class Connection { Checked, Unchecked };
    [[nodiscard]] static waited::Options accountWait(Connection connection);

private:
    // The e-mail's pattern, which every request of this screen checks first (its alert when
    // it fails); the connection is checked next, as the request is sent.
    [[nodiscard]] bool acceptEmail(const QString& email);
    // The fields as they were at the last press of the sign-in button.
    QString m_typedEmail;
    QString m_typedPassword;
};
