/*
 * Checks the account commands at the level of raw requests: sign-up, activation, sign-in,
 * renaming, password change, password recovery and profile picture. Helpers build the form posts,
 * and the tests read the status and the account record from the JSON reply. Activation codes and
 * temporary passwords come from the server's outbox through lastMailTo(). The steps within a test
 * depend on each other, since each works on the account state left by the one before; refused
 * attempts are placed before the accepted one to show that they changed nothing.
 */
#include "ServerProcess.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

Reply login(const QString& email, const QString& password)
{
    return postCommunity({ { "command", "userLogin" }, { "email", email.toStdString() },
        { "password", password.toStdString() } });
}

Reply signup(const std::string& username, const std::string& email, const std::string& password = "secret-1")
{
    return postCommunity({ { "command", "userSignup" }, { "username", username }, { "email", email },
        { "password", password }, { "token", "" } });
}

} // namespace

TEST(Accounts, SignUpActivateSignInRenameAndChangePassword)
{
    const QString email = "flow@mail.test";
    // The padding around the name and address is dropped before they are stored: the later sign-in
    // returns both without it.
    ASSERT_EQ(status(signup("  قارئ  ", "  flow@mail.test ")), "Done");
    // The same address in other letter case counts as taken. The line after shows the same for the
    // name, which matches the stored one only once its padding is gone.
    EXPECT_EQ(status(signup("قارئ آخر", "FLOW@mail.test")), "EmailExsist");
    EXPECT_EQ(status(signup("قارئ", "other@mail.test")), "UsernameExsist");

    // Before activation the account answers with confirm 0 and no second identifier.
    const auto early = login(email, "secret-1");
    // A successful sign-in answers with two elements, the account record and then the status. A
    // refused one has the status alone, so the size tells them apart.
    ASSERT_EQ(early.result().size(), 2);
    EXPECT_EQ(early.result().at(1).toObject().value("status").toString(), "true");
    EXPECT_EQ(early.first().value("confirm").toString(), "0");
    EXPECT_TRUE(early.first().value("uniqid").toString().isEmpty());

    const QString mail = server().lastMailTo(email);
    const QString code
        = QRegularExpression("^(\\d{6})$", QRegularExpression::MultilineOption).match(mail).captured(1);
    ASSERT_FALSE(code.isEmpty()) << mail.toStdString();
    const auto activate = [&](const QString& given, const QString& password) {
        return postCommunity({ { "command", "activateUserAccount" }, { "code", given.toStdString() },
                                 { "email", email.toStdString() }, { "password", password.toStdString() } })
            .json.value("result")
            .toObject()
            .value("status")
            .toString();
    };
    // The wrong code must differ from the real one even if that happens to be 000000, in which
    // case 111111 is sent.
    EXPECT_EQ(activate(code == "000000" ? "111111" : "000000", "secret-1"), "Error");
    // The right code with a wrong password is refused without using the code up, since the next
    // line still succeeds with it.
    EXPECT_EQ(activate(code, "wrong-password"), "Error");
    EXPECT_EQ(activate(code, "secret-1"), "Done");

    EXPECT_EQ(login(email, "wrong-password").result().size(), 1);
    EXPECT_EQ(status(login(email, "wrong-password")), "false");
    const auto signedIn = login(" " + email + " ", "secret-1");
    ASSERT_EQ(signedIn.result().size(), 2);
    const auto account = signedIn.first();
    EXPECT_EQ(account.value("confirm").toString(), "1");
    EXPECT_EQ(account.value("username").toString(), "قارئ");
    EXPECT_EQ(account.value("email").toString(), email);
    EXPECT_TRUE(account.contains("password"));
    EXPECT_TRUE(account.value("password").toString().isEmpty())
        << "the stored password must never leave the server";
    // No picture has been uploaded yet, and still the record holds an address on this server.
    EXPECT_TRUE(
        account.value("profilePicture").toString().startsWith(QString::fromStdString(server().base())));
    const std::string id = account.value("id").toString().toStdString();
    const std::string uniqid = account.value("uniqid").toString().toStdString();
    ASSERT_FALSE(uniqid.empty());

    const auto rename = [&](const std::string& name) {
        return postCommunity({ { "command", "changeUsername" }, { "userID", id }, { "uniqID", uniqid },
            { "newUsername", name }, { "oldUsername", "قارئ" } });
    };
    // A refused name does not use up the change: the next one is accepted. The third is refused
    // with a message for the user, and the sign-in below still shows the second name.
    EXPECT_EQ(status(rename("ab")), "false");
    EXPECT_EQ(status(rename("قارئ متمرس")), "true");
    const auto second = rename("اسم ثالث");
    EXPECT_EQ(status(second), "false");
    EXPECT_FALSE(second.first().value("message").toString().isEmpty());
    EXPECT_EQ(login(email, "secret-1").first().value("username").toString(), "قارئ متمرس");

    const auto change = [&](const std::string& oldPassword, const std::string& newPassword) {
        return status(postCommunity({ { "command", "changeUserPassword" }, { "userID", id },
            { "uniqID", uniqid }, { "oldPassword", oldPassword }, { "newPassword", newPassword } }));
    };
    // Neither a wrong old password nor a new one of five characters changes anything, because
    // "secret-1" still works as the old password two lines on.
    EXPECT_EQ(change("not-it", "newer-secret"), "false");
    EXPECT_EQ(change("secret-1", "short"), "false");
    EXPECT_EQ(change("secret-1", "newer-secret"), "true");
    EXPECT_EQ(status(login(email, "secret-1")), "false");
    EXPECT_EQ(login(email, "newer-secret").result().size(), 2);
}

TEST(Accounts, RecoveryMailsATemporaryPasswordThatLeavesTheOldOneWorking)
{
    const auto account = makeAccount("recover");
    EXPECT_EQ(status(postCommunity({ { "command", "recoverPassword" }, { "email", "nobody@mail.test" } })),
        "NotExsist");
    ASSERT_EQ(
        status(postCommunity({ { "command", "recoverPassword" }, { "email", account.email.toStdString() } })),
        "Done");
    const QString mail = server().lastMailTo(account.email);
    EXPECT_TRUE(mail.contains(account.username));
    // The capture runs from the label to the next white space, so it takes the temporary password
    // without the rest of the mail.
    const QString temporary = QRegularExpression("كلمة مرور مؤقتة: (\\S+)").match(mail).captured(1);
    ASSERT_FALSE(temporary.isEmpty()) << mail.toStdString();
    EXPECT_FALSE(mail.contains(account.password)) << "the stored password is never mailed";

    // The order matters here. The old password has to be tried before the temporary one, because
    // signing in with the temporary one replaces it.
    EXPECT_EQ(login(account.email, account.password).result().size(), 2);
    EXPECT_EQ(login(account.email, temporary).result().size(), 2);
    // Once used, the temporary password is the password.
    EXPECT_EQ(status(login(account.email, account.password)), "false");
}

TEST(Accounts, ProfilePictureUploadIsStoredAndServed)
{
    const auto account = makeAccount("picture");
    // A tiny PNG: signature plus IHDR is all the server looks at.
    const std::string png
        = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1F\x15\xC4\x89", 33)
        + std::string(16, '\0');
    // The picture is 33 + 16 = 49 bytes. The 33 is spelled out because the literal contains zero
    // bytes, at which a plain C string would end: 8 for the signature, 4 for the length, 4 for the
    // type, 13 of header data and 4 for the checksum. The part is named and typed as JPEG although
    // it holds a PNG, and the upload is still accepted.
    const auto upload = postMultipart(
        { { "command", "uploadProfilePicture", "", "" }, { "uid", account.id.toStdString(), "", "" },
            { "uniqID", account.uniqid.toStdString(), "", "" }, { "file", png, "temp.jpeg", "image/jpeg" } });
    ASSERT_EQ(status(upload), "Done") << upload.body;
    const QString url = upload.first().value("imageUrl").toString();
    const QString base = QString::fromStdString(server().base());
    ASSERT_TRUE(url.startsWith(base));
    // get() takes a path, so the server's base is cut off; the assertion above makes sure that the
    // address starts with it.
    const auto served = get(url.mid(base.size()).toStdString());
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, png);
    EXPECT_EQ(login(account.email, account.password).first().value("profilePicture").toString(), url);

    // The account id is real and only the second identifier is wrong, so the 403 shows that the id
    // alone is not enough.
    const auto stranger = postMultipart(
        { { "command", "uploadProfilePicture", "", "" }, { "uid", account.id.toStdString(), "", "" },
            { "uniqID", "0000", "", "" }, { "file", png, "temp.jpeg", "image/jpeg" } });
    EXPECT_EQ(stranger.status, 403);
}
