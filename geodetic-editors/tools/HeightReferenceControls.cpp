/*
 * Builds the two groups of controls that the height editors share and returns plain pointers to
 * them; the group box owns the widgets as their Qt parent. The caller fills the lists, sets the
 * unit and attaches its handlers through Connect().
 */
#include "geodetic-editors/tools/HeightReferenceControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Zel::GeodeticTools {

// A caption and its Browse button occupy the same grid cell, so exactly one of the two may be
// visible or they would be drawn over each other.
void HeightReferenceControls::ShowBrowse(bool geoidFile, bool levelFile)
{
    geoidBrowse->setVisible(geoidFile);
    geoidLabel->setVisible(!geoidFile);
    levelBrowse->setVisible(levelFile);
    levelLabel->setVisible(!levelFile);
}

void HeightReferenceControls::Connect(QObject* context, std::function<void(bool)> chosen,
                                      std::function<void(bool)> browse)
{
    // QComboBox emits activated only for a choice by the user, so filling a list or setting its
    // index in code does not run `chosen`. The lambdas hold copies of the callbacks, so the
    // connections do not depend on this struct, which is returned and copied by value.
    QObject::connect(geoid, &QComboBox::activated, context, [chosen] { chosen(false); });
    QObject::connect(level, &QComboBox::activated, context, [chosen] { chosen(true); });
    QObject::connect(geoidBrowse, &QPushButton::clicked, context, [browse] { browse(false); });
    QObject::connect(levelBrowse, &QPushButton::clicked, context, [browse] { browse(true); });
}

HeightReferenceControls AddHeightReferenceControls(QGroupBox* group, const HeightReferenceTexts& texts,
                                                   QLineEdit* offset)
{
    HeightReferenceControls c;
    auto* g = new QGridLayout(group);
    c.geoid = Named(new QComboBox(group), 1261);
    c.geoidLabel = Named(new QLabel(texts.geoidCaption, group), 1063);
    c.geoidBrowse = Named(new QPushButton(texts.browse, group), 1050);
    c.level = Named(new QComboBox(group), 1262);
    c.levelLabel = Named(new QLabel(texts.levelCaption, group), 1064);
    c.levelBrowse = Named(new QPushButton(texts.browse, group), 1051);
    // An edit supplied by the caller gets the same object name, and adding it to the layout makes
    // it a child of the group.
    c.offset = Named(offset ? offset : new QLineEdit(group), 1016);
    c.unit = Named(new QLabel("unit", group), 1205);
    g->addWidget(c.geoid, 0, 0);
    g->addWidget(c.geoidLabel, 0, 1);
    g->addWidget(c.geoidBrowse, 0, 1);
    g->addWidget(c.level, 1, 0);
    g->addWidget(c.levelLabel, 1, 1);
    g->addWidget(c.levelBrowse, 1, 1);
    g->addWidget(Named(new QLabel(texts.offsetLabel, group), 1081), 2, 0);
    g->addWidget(c.offset, 2, 1);
    g->addWidget(c.unit, 2, 2);
    return c;
}

DtmControls AddDtmControls(QGroupBox* group, const QString& perBeamText, bool perBeamUnderAbsolute)
{
    DtmControls c;
    auto* l = new QVBoxLayout(group);
    // Radio buttons with the same parent exclude each other, so both must be children of this
    // group. Neither is checked here; that is left to the caller.
    c.absolute = Named(new QRadioButton("&Absolute DTMs with DTM heights on the selected vertical datum", group), 1304);
    c.relative =
        Named(new QRadioButton("&Relative DTMs with DTM heights relative to object reference point", group), 1305);
    c.perBeam = Named(new QCheckBox(perBeamText, group), 1408);
    l->addWidget(c.absolute);
    if (perBeamUnderAbsolute)
        l->addWidget(c.perBeam);
    l->addWidget(c.relative);
    if (!perBeamUnderAbsolute)
        l->addWidget(c.perBeam);
    return c;
}

}  // namespace Zel::GeodeticTools
