import QtQuick
import Genuvo

Item {
    required property EffectInstance effect
}
