// Reports where its parent item is drawn, in window coordinates, to a RectElement
// (element.windowRect), so that C++ can place effects at it or fly things between two items.
//
//   Rectangle { id: crownSlot; ...
//       GeometryReporter { element: view.crownRect } }
//
// It reports once the parent is in a window, and again (at most once per event-loop turn)
// whenever the parent or any item above it moves, resizes, scales or rotates (a Flickable's
// content moving included), when an item above it gets a new parent, and when the window
// resizes. It listens to change signals only; nothing is polled per frame. The work is done by
// the C++ item WindowRectTracker (src/platform/windowrecttracker.h).
import QtQuick
import Genuvo

WindowRectTracker {
    required element
}
