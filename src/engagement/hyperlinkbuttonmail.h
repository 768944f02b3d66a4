#pragma once
// A button component that opens a pre-filled error mail to the help address in the learner's
// mail app: subject "Fehler", body `errorMessage`. The owning screen controller exposes it to
// QML; the QML button calls SendEmail().
//
// The mail address form is "mailto:" + address + "?subject=" + escaped subject + "&body=" +
// escaped body; MyEscapeURL is the escaping every mail of the app uses.
#include "platform/gameobject.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace gv {

class HyperlinkButtonMail : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Mail buttons belong to their screen controller.")
    Q_PROPERTY(QString errorMessage READ ErrorMessage WRITE SetErrorMessage NOTIFY errorMessageChanged)

public:
    // The help e-mail address the error mails go to (a setting of the deployment).
    static constexpr const char* defaultHelpAddress = "hilfe@genuvo.org";

    explicit HyperlinkButtonMail(QObject* parent = nullptr);

    const QString& ErrorMessage() const { return errorMessage; }
    void SetErrorMessage(const QString& message);

    // Opens the mail with subject "Fehler" and body `errorMessage`, both escaped, to helpAddress.
    Q_INVOKABLE void SendEmail();
    // The address SendEmail opens.
    QString MailUrl() const;

    // Percent-escaping of a mail subject or body, byte-wise over the UTF-8 text: a blank becomes
    // %20; letters, digits and ( ) * - . _ ~ stay; every other byte (controls, line breaks,
    // non-ASCII, and each of @ & ; : < > = ? / \ ! # % + $ , { } | ^ [ ] " ' `) becomes "%" and
    // two lower-case hexadecimal digits. A line break becomes %0a, "ü" becomes %c3%bc.
    static QString MyEscapeURL(const QString& text);
    // "mailto:" + address + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body).
    static QString MailAddress(const QString& address, const QString& subject, const QString& body);

    QString errorMessage;
    QString helpAddress = QString::fromLatin1(defaultHelpAddress);

signals:
    void errorMessageChanged();
};

} // namespace gv
