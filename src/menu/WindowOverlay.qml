import QtQuick
import QtQuick.Templates as T

// The window's layer of popups (where Qt's own dialogues, such as the file dialogue, put their
// items), for the window this item is in. ModalLayer makes it only once the focus has gone
// outside the screen's items, so a start does not load the controls' module for it.
Item {
    visible: false
    readonly property Item overlay: T.Overlay.overlay
}
