#pragma once
// DatabaseManager: the single long-lived owner of the content database. It puts the working copy
// of the database into place at start-up (the loading sequence, defined in its own source file) and
// afterwards answers every read of the content: the curriculum loaders, the word look-ups, the named
// settings, the word count and the dictionary search.
//
// Every read opens its own connection with connectionString, runs one statement (the search runs
// two passes on one connection), maps rows by column position and releases everything before it
// returns. A failure is logged ("Database Command Failed (...") and the operation returns what it
// gathered so far; nothing is thrown to the caller.
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "records/curriculum.h"
#include "records/word.h"
#include "content/loadingscreen.h"

#include <QPointer>

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>

namespace gv {

class HyperlinkButtonMail;

// One row of a lemma with several genders that learners meet (the gender_pairs table): a variant
// is another gender of the same word that standard German accepts (der/das Joghurt), a homograph
// another word of the same spelling (der See, die See) with its short meaning.
struct GenderSibling {
    int32_t id = 0;
    int32_t genus = 0;
    QString lemma;
    bool variant = false;
    QString hint; // homographs: "Binnengewässer"; empty for variants
};

class DatabaseManager : public GameObject, public SingleInstance<DatabaseManager> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DatabaseManager is created by the loading screen")

public:
    explicit DatabaseManager(QObject* parent = nullptr);
    ~DatabaseManager() override;

    // --- State of the start-up sequence and the reader (in this order) ---
    // The content version this build expects (the "version" setting of the shipped database).
    int32_t currentDatabaseVersion = 0;
    // "URI=file:" + path of the working copy; set by start-up before the first query.
    QString connectionString;
    bool dbOverwrite = true;        // this start wrote a fresh copy
    bool statsInit = false;         // set by StatisticsManager::InitAllTables
    bool userLessonsInit = false;   // set by UserLessonManager::InitUserLessonDB
    bool bookDataLoaded = false;    // set by DataController::LoadBooks
    bool userLessonsLoaded = false; // set by DataController::LoadUserLessons
    bool everythingLoaded = false;  // set when the menu has finished loading
    bool dbWriteSuccess = false;    // the working copy is in place (kept or freshly written)
    // (The loading screen's widgets, thingsLoaded and levelLoadProgress belong to the loading
    // sequence and are declared with it.)
    int32_t wordCountInDatabase = 0; // dictionary entries, filled by GetWordCountInDatabase
    QString dbFileName = QStringLiteral("my_database.sqlite");

    // --- Reads ---
    QList<Book> GetBookData();                                  // shown books, row order, no chapters
    QList<Chapter> GetChaptersForBook(int32_t book_ref);        // row order, no lessons
    QList<Lesson> GetLessonForChapter(int32_t chapter_ref);     // row order, crowns 0, no words
    QList<LessonWords> GetWordsForLesson(int32_t lesson_ref);   // row order
    // The words of these ids in the order of the ids (an id asked twice comes twice; ids the
    // dictionary lacks are left out). One query for all.
    QList<Word> GetWordFromIndex(const QList<int32_t>& index);
    // One word; the empty Word (id 0) when the id does not exist.
    Word GetWordFromIndex(int32_t index);
    WordSimple GetWordSimpleFromIndex(int32_t index);
    // Every listed row of the lemma of this word (itself included), in id order; empty when the
    // word has one gender (or the database predates the table).
    QList<GenderSibling> GetGenderSiblings(int32_t index);
    // A named integer setting of the content ("version"); 0 when absent or unreadable.
    int32_t GetSetting(const QString& setting);
    // Step-wise: fills wordCountInDatabase, then waits one frame.
    Routine GetWordCountInDatabase();
    // Lemmas that begin with phrase (row order), then lemmas that contain it elsewhere (row
    // order), at most maxResults distinct words. Case-insensitive, umlauts included.
    QList<WordSimple> WordSearchByPhrase(const QString& phrase, int32_t maxResults);

    // --- Start-up and loading sequence (databasemanager_loading.cpp) ---
    // The loading screen's panel (content/loadingscreen.h) and its parts, taken from the panel by
    // SetLoadingScreen; all null when not wired and after LoadingScreenDestroy.
    QPointer<LoadingScreenPanel> LoadingScreen;
    QPointer<SliderElement> progressBar;
    QPointer<ImageElement> progressBarFill;
    QPointer<TextElement> loadingText;
    QPointer<GameObject> dbWriteFailDialogue;
    QPointer<VerticalLayoutElement> dbWriteFailDialogueLayout;
    QPointer<TextElement> dbWriteFailText;
    QPointer<HyperlinkButtonMail> dbWriteFailMail;
    int32_t thingsLoaded = 0;        // loading steps begun
    float levelLoadProgress = 0.0f;  // progress of loading the menu, 0 to 1
    void SetLoadingScreen(LoadingScreenPanel* panel);
    // The loading sequence: copy or keep the content database, count the words, open the user
    // database, load the curriculum and the own lessons, then load the menu in the background.
    Routine InitDB();
    // Puts the working copy <data folder>/data/<fileName> into place (sets connectionString,
    // dbOverwrite, dbWriteSuccess); on failure the failure dialogue gets the error's message.
    Routine RunDbCode(QString fileName);
    // Shows text and the progress (levelLoadProgress + thingsLoaded) x 0.125.
    void LoadingScreenUpdateProgressBar(const QString& text);
    // Destroys the loading screen's panel if it still exists.
    void LoadingScreenDestroy();

protected:
    void Start() override; // survives screen changes, resets the state, starts InitDB

private:
    void FailCopy(const QString& message);
};

} // namespace gv
