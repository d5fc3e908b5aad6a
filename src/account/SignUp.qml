pragma ComponentBehavior: Bound
import QtQuick
import Tavlora.Ui
import Tavlora.Screens

// The sign-up screen: user name, e-mail and the password twice, then the sign-up button. Laid
// out from the right; the bar's back button returns to the sign-in screen.
ScreenView {
    id: root

    required property SignUpScreen controller

    objectName: "signupView"
    color: controller.palette.background

    function signup() {
        root.forceActiveFocus()
        root.controller.signup(username.text, email.text, password1.text, password2.text)
    }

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
            y: 32
            width: Math.min(parent.width - 40, 420)
            spacing: 14

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: root.controller.activationNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: root.controller.palette.secondaryText
                font.pixelSize: 14
            }
            AccountField {
                id: username
                objectName: "txtusername"
                width: parent.width
                colors: root.controller.palette
                placeholderText: root.controller.usernamePlaceholder
                onAccepted: email.forceActiveFocus()
            }
            AccountField {
                id: email
                objectName: "txtemail"
                width: parent.width
                colors: root.controller.palette
                placeholderText: root.controller.emailPlaceholder
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                onAccepted: password1.forceActiveFocus()
            }
            AccountField {
                id: password1
                objectName: "txtpassword1"
                width: parent.width
                colors: root.controller.palette
                placeholderText: root.controller.passwordPlaceholder
                secure: true
                onAccepted: password2.forceActiveFocus()
            }
            AccountField {
                id: password2
                objectName: "txtpassword2"
                width: parent.width
                colors: root.controller.palette
                placeholderText: root.controller.passwordAgainPlaceholder
                secure: true
                onAccepted: root.signup()
            }
            AccountButton {
                objectName: "signupSend"
                width: parent.width
                filled: true
                text: root.controller.signupTitle
                onClicked: root.signup()
            }
        }
    }
}
