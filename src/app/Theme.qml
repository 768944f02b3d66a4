pragma Singleton
import QtQuick

// One look for every view: colours, type, spacing, radii and durations.
QtObject {
    // Surfaces
    readonly property color background: "#FBF6EE"      // warm paper
    readonly property color backgroundDeep: "#F3EADC"  // bars, pressed states
    readonly property color card: "#FFFFFF"
    readonly property color cardBorder: "#E8DDCC"
    readonly property color shadow: "#1A3B2F22"
    readonly property color dim: "#000000"             // behind dialogues, at an opacity

    // Text
    readonly property color text: "#2E2A26"
    readonly property color textMuted: "#7A716A"
    readonly property color textOnAccent: "#FFFFFF"

    // Brand and states
    readonly property color accent: "#D9822B"          // warm amber: buttons, progress
    readonly property color accentPressed: "#B96A1C"
    readonly property color accentSoft: "#F6E2C8"
    readonly property color success: "#4F9A62"
    readonly property color error: "#C2524A"
    readonly property color disabled: "#CFC6BA"
    readonly property color focusRing: "#8A5A1E"       // keyboard focus around a control
    readonly property int focusRingWidth: 2

    // Articles: the same colours as the gender suffixes on the word cards
    readonly property color der: "#6D6DA1"
    readonly property color die: "#A15D5D"
    readonly property color das: "#5FA15F"
    readonly property color diePlural: "#B0853A"
    function articleColor(genus) {
        return genus === 0 ? der : genus === 1 ? die : genus === 2 ? das : diePlural
    }

    // Type
    readonly property string fontFamily: "Inter"
    readonly property string displayFamily: "Inter Display"
    readonly property int fontHero: 44      // the noun on the quiz screen
    readonly property int fontTitle: 28
    readonly property int fontHeading: 21
    readonly property int fontBody: 17
    readonly property int fontSmall: 14
    readonly property int fontTiny: 12

    // Spacing (4-point grid)
    readonly property int spaceXs: 4
    readonly property int spaceS: 8
    readonly property int spaceM: 12
    readonly property int spaceL: 16
    readonly property int spaceXl: 24
    readonly property int spaceXxl: 36

    // Shapes
    readonly property int radiusS: 8
    readonly property int radiusM: 14
    readonly property int radiusL: 22
    readonly property int buttonHeight: 52
    readonly property int barHeight: 14

    // Motion (milliseconds)
    readonly property int durationFast: 120
    readonly property int durationFade: 250   // dialogues fade over a quarter second
    readonly property int durationSlow: 450
    readonly property real dimOpacity: 0.3
}
