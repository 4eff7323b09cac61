// The alert sound: a file that cannot be played beeps at alert time and gives its reason in a
// test, instead of staying silent.
#include "platform/AlertSound.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tickora;

namespace {

class AlertSound : public ::testing::Test {
protected:
    // Returns the full path. The bytes reach the disk when f is destroyed at the return, so the
    // caller can use the file at once. The open is tested with EXPECT because ASSERT does not
    // compile in a function that returns a value.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QTemporaryDir dir;
};

TEST_F(AlertSound, AFileThatCannotBePlayedBeepsAndTellsTheTestWhy)
{
    struct Case {
        QString file;
        const char* problem;  // a part of the text the test hears
    };
    // The explicit length 44 is needed because the bytes hold zeros, at which a plain QByteArray
    // constructor would stop. The last case is a folder: it exists, yet it gets the same text as a
    // missing file.
    const Case cases[] = {
        {dir.filePath("missing.wav"), "does not exist"},
        {Write("song.wav", "ID3\x03 an mp3 renamed"), "not a wave"},
        {Write("adpcm.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x02\0\x01\0\x22\x56\0\0"
                                       "\x22\x56\0\0\x01\0\x04\0data\0\0\0\0",
                                       44)),
         "compressed"},
        {dir.path(), "does not exist"},
    };
    for (const Case& c : cases) {
        // A new sound and a new counter for each case keep the beeps of one file out of the count
        // of the next.
        CAlertSound sound;
        int beeps = 0;
        sound.beep = [&] { ++beeps; };
        sound.Play(c.file);
        EXPECT_EQ(beeps, 1) << c.file.toStdString();

        QString heard;
        sound.Test(c.file, [&](const QString& p) { heard = p; });
        EXPECT_TRUE(heard.contains(QString::fromLatin1(c.problem))) << heard.toStdString();
        EXPECT_EQ(beeps, 1) << "a test names the problem instead of beeping";
    }
}

TEST_F(AlertSound, APlayableWaveFilePassesTheCheck)
{
    // The file has 52 bytes: 44 of headers and 8 of samples. The RIFF size 0x2c is 44, the length
    // without the first 8 bytes.
    const QString file =
        Write("ding.wav", QByteArray("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0"
                                     "\x80\x3e\0\0\x02\0\x10\0data\x08\0\0\0\0\0\0\0\0\0\0\0",
                                     52));
#ifdef TICKORA_HAVE_MULTIMEDIA
    EXPECT_TRUE(CAlertSound::CheckPlayable(file).isEmpty());
#else
    // Without the multimedia module even a good file gets a text, one that mentions the beep.
    EXPECT_TRUE(CAlertSound::CheckPlayable(file).contains(QStringLiteral("beep")));
#endif
}

}  // namespace
