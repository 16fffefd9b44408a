/*
 * Checks the conversions between raw name bytes and Qt text: bytes to text, a readable form for
 * names, and text back to UTF-8. Reading is table driven, one row for each kind of input.
 */
#include "platform/qt/controls/BytesText.h"

#include <QTest>

using namespace nomvex;

class BytesTextTest : public QObject {
    Q_OBJECT

private slots:
    void bytesReadAsUtf8OrAsTheAnsiCodePage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("IMG_0001.JPG") << QStringLiteral("IMG_0001.JPG");
        QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9.jpg") << QStringLiteral("café.jpg");
        // E9 would open a three-byte UTF-8 sequence, but a full stop follows, so the name is read
        // by the code page.
        QTest::newRow("latin-1 byte") << QByteArray("caf\xE9.jpg") << QStringLiteral("café.jpg");
        QTest::newRow("1252 high range") << QByteArray("\x80\x93q\x94") << QStringLiteral("€“q”");
        // 81 has no character in code page 1252, so the replacement character takes its place.
        QTest::newRow("undefined in 1252") << QByteArray("a\x81z") << QStringLiteral("a\uFFFDz");
        QTest::newRow("four-byte utf-8")
            << QByteArray("\xF0\x9F\x93\xB7") << QString::fromUtf8("\xF0\x9F\x93\xB7");
        // A sequence cut short, an overlong form and a surrogate are bytes, not characters.
        QTest::newRow("cut short") << QByteArray("a\xC3") << QStringLiteral("aÃ");
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QStringLiteral("À¯");
        // These bytes would encode U+D800; each is read alone instead, A0 as a no-break space.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("í\u00A0€");
    }
    void bytesReadAsUtf8OrAsTheAnsiCodePage() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(qtui::TextFromBytes(std::string_view(bytes.constData(), bytes.size())), text);
    }

    void namesShowTheirControlCharacters() {
        // Control characters become their visible symbols, 0A as U+240A and 7F as U+2421;
        // TextFromBytes below leaves a line feed as it is.
        QCOMPARE(qtui::ReadableName("a\nb\x7F"), QStringLiteral("a\u240Ab\u2421"));
        QCOMPARE(qtui::TextFromBytes("two\nlines"), QStringLiteral("two\nlines"));
    }

    void typedTextBecomesUtf8() {
        QCOMPARE(qtui::BytesFromText(QStringLiteral("café")), std::string("caf\xC3\xA9"));
    }
};

QTEST_GUILESS_MAIN(BytesTextTest)
#include "BytesTextTest.moc"
