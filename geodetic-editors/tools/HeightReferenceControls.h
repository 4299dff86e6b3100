#pragma once
// The controls the height editors share: a height reference's model lists
// with their captions and Browse buttons, its offset with the unit, and the
// DTM choice. Controls of the tools carry the object names "ctl_<id>".
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QRadioButton;

namespace Zel::GeodeticTools {

// Gives the control its object name "ctl_<id>".
template <typename W>
W* Named(W* widget, int id)
{
    widget->setObjectName(QStringLiteral("ctl_%1").arg(id));
    return widget;
}

struct HeightReferenceTexts {
    QString geoidCaption, levelCaption;
    QString offsetLabel = "Height offset:";
    QString browse = "Browse...";
};

struct HeightReferenceControls {
    QComboBox* geoid = nullptr;  // 1261, caption 1063, Browse 1050 in the caption's place
    QLabel* geoidLabel = nullptr;
    QPushButton* geoidBrowse = nullptr;
    QComboBox* level = nullptr;  // 1262, caption 1064, Browse 1051
    QLabel* levelLabel = nullptr;
    QPushButton* levelBrowse = nullptr;
    QLineEdit* offset = nullptr;  // 1016 with its label 1081 and the unit 1205
    QLabel* unit = nullptr;

    // Browse shows in place of the caption while its list holds a picked-file model.
    void ShowBrowse(bool geoidFile, bool levelFile);
    // `chosen` runs on a list's choice, `browse` on its button (argument: the level list).
    void Connect(QObject* context, std::function<void(bool)> chosen, std::function<void(bool)> browse);
};

// Lays the controls out in `group`; `offset` is the caller's edit (a plain one when none).
HeightReferenceControls AddHeightReferenceControls(QGroupBox* group, const HeightReferenceTexts& texts,
                                                   QLineEdit* offset = nullptr);

struct DtmControls {
    QRadioButton* absolute = nullptr;  // 1304
    QRadioButton* relative = nullptr;  // 1305
    QCheckBox* perBeam = nullptr;      // 1408
};
// The per-beam check under the absolute choice, or after both choices.
DtmControls AddDtmControls(QGroupBox* group, const QString& perBeamText, bool perBeamUnderAbsolute);

}  // namespace Zel::GeodeticTools
