pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The sign-in screen: the two fields, the sign-in button, the forgotten-password and sign-up
// buttons; "لاحقاً" on the bar closes it. Laid out from the right.
ScreenView {
    id: root

    required property SignInScreen controller

    objectName: "loginView"
    color: controller.palette.background

    barLeft: BarButton {
        objectName: "loginLater"
        text: root.controller.laterTitle
        onClicked: root.controller.cancel()
    }

    function login() {
        root.forceActiveFocus()
        root.controller.pressLogin(email.text, password.text)
    }

    // A tap beside the fields ends editing.
    TapHandler {
        onTapped: root.forceActiveFocus()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: form.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: form
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            width: Math.min(parent.width - 40, 420)
            spacing: 14

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                source: root.controller.palette.userPicture
                sourceSize.width: 88
                sourceSize.height: 88
                width: 88
                height: 88
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: root.controller.invitation
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: root.controller.palette.secondaryText
                font.pixelSize: 14
            }
            AccountField {
                id: email
                objectName: "txtEmail"
                width: parent.width
                colors: root.controller.palette
                placeholderText: root.controller.emailPlaceholder
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                onAccepted: password.forceActiveFocus()
            }
            AccountField {
                id: password
                objectName: "txtPassword"
                width: parent.width
                colors: root.controller.palette
                placeholderText: root.controller.passwordPlaceholder
                secure: true
                onAccepted: root.login()
            }
            AccountButton {
                objectName: "loginButton"
                width: parent.width
                filled: true
                text: root.controller.loginTitle
                onClicked: root.login()
            }
            AccountButton {
                objectName: "forgotPassword"
                anchors.right: parent.right
                text: root.controller.forgotPasswordTitle
                textColor: root.controller.palette.secondaryText
                onClicked: root.controller.recoverPassword()
            }
            Rectangle {
                width: parent.width
                height: 1
                color: root.controller.palette.separator
            }
            Row {
                anchors.right: parent.right
                layoutDirection: Qt.RightToLeft
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.controller.noAccountText
                    textFormat: Text.PlainText
                    color: root.controller.palette.secondaryText
                    font.pixelSize: 14
                }
                AccountButton {
                    objectName: "signupButton"
                    text: root.controller.signupTitle
                    textColor: "#d9463a"
                    onClicked: root.controller.openSignup()
                }
            }
        }
    }
}
