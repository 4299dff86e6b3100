#pragma once
// The program's about box: its icon, its name, the version line and the legal
// notice of the program file's version strings (controls/core/AboutBoxRules.h;
// the running program's come from the generated tamsora/Version.h), and OK.
// Object names: "c50707" icon, "c50708" name, "c50709" version line,
// "c50710" legal notice, "c1" OK.
#include <QDialog>
#include <QIcon>

class QLabel;

namespace Zel::Controls {

class AboutBoxDialog : public QDialog {
    Q_OBJECT
public:
    // `icon`: the program's; none: the application's window icon.
    AboutBoxDialog(const QString& programName, const QString& programPath, const QIcon& icon = {},
                   QWidget* parent = nullptr);
    // Replaces the file's product version (empty: the file's again).
    void setProductVersion(const QString& version);

private:
    void fill();

    QString m_name, m_path, m_productVersion;
    QLabel* m_icon;
    QLabel* m_nameLabel;
    QLabel* m_version;
    QLabel* m_legal;
};

// Runs the box modally without a parent and returns its result; a non-empty
// `productVersion` replaces the file's.
int ShowAboutBox(const QString& programName, const QString& programPath, const QIcon& icon = {},
                 const QString& productVersion = {});

}  // namespace Zel::Controls
