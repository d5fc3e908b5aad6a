import QtQuick
import QtQuick.Controls

ApplicationWindow {
    width: 420
    height: 800
    visible: true
    title: "Tavlora"
    LayoutMirroring.enabled: true
    Label { anchors.centerIn: parent; text: "الرئيسية" }
}
