/*
 * Fills an unseeded database with the demo catalogue from tab-separated files, inside one
 * transaction. The seeding function checks a marker in the meta table, lets a Seeder load file
 * after file, then writes the marker and commits. The loaders depend on each other's rows, so
 * their order matters. Times in the files are relative, or derived from a title's place in the
 * list, and are counted back from one moment taken when the Seeder is built. An exception from a
 * loader leaves the database without rows and without the marker.
 */
#include "DemoSeeder.h"

#include "Database.h"
#include "Outbox.h"
#include "Secrets.h"
#include "ServerSettings.h"
#include "TsvTable.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kWeek = 7 * kDay;

// Empty pieces are dropped: "1,,3" gives "1" and "3", and an empty field gives no parts, so the
// loops over optional columns simply do not run.
std::vector<std::string> splitOn(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

// Binary mode keeps the file's bytes and line endings as they are; an unreadable file stops the
// seeding with its path in the message.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One use per seeding: run() inserts without looking for existing rows and opens no transaction,
// so the caller must hold one around it.
class Seeder {
public:
    Seeder(Database& db, Outbox& outbox, fs::path folder)
        : m_db(db)
        , m_outbox(outbox)
        , m_folder(std::move(folder))
        , m_now(static_cast<std::int64_t>(std::time(nullptr)))
    {
    }

    void run()
    {
        // Settings come first because the guest account reads them at the end. Genres precede
        // titles, which refer to them by name; titles create the episodes that video sources and
        // comments look up; users precede comments, which find their author by username.
        loadSettings();
        loadNamedValues("ages.tsv", "INSERT INTO age_ratings (age, for_children, position) VALUES (?, ?, ?)", true);
        loadNamedValues("seasons.tsv", "INSERT INTO seasons (name, position) VALUES (?, ?)", false);
        loadNamedValues("genres.tsv", "INSERT INTO genres (name, position) VALUES (?, ?)", false);
        loadAnime();
        loadVideoSources();
        loadNews();
        loadUsers();
        loadComments();
        createGuestAccount();
    }

private:
    // A copy of the rows, so that no reference outlives the table it came from.
    std::vector<TsvTable::Row> rowsOf(const std::string& name) const { return TsvTable::load(m_folder / name).rows(); }

    void loadSettings()
    {
        for (const auto& row : rowsOf("settings.tsv"))
            settings::write(m_db, field(row, "key"), field(row, "value"));
    }

    // Rows are numbered from 0 in file order, so moving a line in the file changes the stored
    // position; the genre list of a title is sorted by it. The SQL must match the flag: three
    // parameters with it, two without.
    void loadNamedValues(const std::string& file, const std::string& sql, bool withChildrenFlag)
    {
        auto insert = m_db.prepare(sql);
        int position = 0;
        for (const auto& row : rowsOf(file)) {
            insert.bind(1, field(row, "name"));
            if (withChildrenFlag)
                insert.bind(2, numberField(row, "for_children")).bind(3, position++);
            else
                insert.bind(2, position++);
            insert.run();
            insert.reset();
        }
    }

    // Ongoing titles air weekly on their calendar day: their latest episode came out within the
    // last week, the earlier ones a week apart. Completed titles aired long ago.
    std::int64_t episodeTime(std::int64_t addedAt, std::int64_t day, int number, int count) const
    {
        // Without a weekday from 1 to 7, the last episode gets the title's own time and the
        // earlier ones lie a day apart: of 12 episodes, number 10 is dated two days before
        // addedAt.
        if (day < 1 || day > 7)
            return addedAt - (count - number) * kDay;
        // The weekday shifts the latest episode by half a day per step, from 12 hours ago for day
        // 1 to 3.5 days ago for day 7. With day 3 and 12 episodes, number 12 came out 1.5 days ago
        // and number 10 two weeks before that, 15.5 days ago.
        return m_now - day * kDay / 2 - (count - number) * kWeek;
    }

    void loadAnime()
    {
        const auto rows = rowsOf("anime.tsv");
        auto insert = m_db.prepare("INSERT INTO anime (id, name, keywords, status, kind, year, season, age, rank, story,"
                                   " related_id, hidden, day, visits, added_at, poster)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        auto genre = m_db.prepare("INSERT INTO anime_genres (anime_id, genre) VALUES (?, ?)");
        auto episode = m_db.prepare("INSERT INTO episodes (anime_id, number, name, filer, enable_comment, picture,"
                                    " added_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        // Newer titles were added more recently: the order of addition follows the year.
        std::vector<std::size_t> byYear(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            byYear[i] = i;
        // Sorts indexes, not rows, so the table stays in file order. Years are compared as text,
        // which matches their order in time while they have the same number of digits; the stable
        // sort keeps titles of one year in file order.
        std::stable_sort(byYear.begin(), byYear.end(), [&rows](std::size_t a, std::size_t b) {
            return field(rows[a], "year") < field(rows[b], "year");
        });
        for (std::size_t rank = 0; rank < byYear.size(); ++rank) {
            const auto& row = rows[byYear[rank]];
            const std::int64_t id = numberField(row, "id");
            const std::string name = field(row, "name");
            const auto genres = splitOn(field(row, "genres"), ' ');
            std::string keywords = name + " " + field(row, "latin");
            for (const auto& g : genres)
                keywords += " " + g;
            // Titles lie two days apart, ending two days ago: with 100 rows, rank 0 was added 200
            // days ago and rank 99 two days ago. No title is dated now or later.
            const std::int64_t addedAt = m_now - static_cast<std::int64_t>(rows.size() - rank) * 2 * kDay;
            const std::int64_t day = numberField(row, "day");

            insert.bind(1, id)
                .bind(2, name)
                .bind(3, keywords)
                .bind(4, field(row, "status"))
                .bind(5, field(row, "kind", "series"))
                .bind(6, field(row, "year"))
                .bind(7, field(row, "season"))
                .bind(8, field(row, "age"))
                .bind(9, field(row, "rank", "0"))
                .bind(10, field(row, "story"))
                .bind(11, numberField(row, "related"))
                .bind(12, numberField(row, "hidden"))
                .bind(13, day)
                .bind(14, numberField(row, "visits"))
                .bind(15, addedAt)
                .bind(16, "posters/" + std::to_string(id) + ".png");
            insert.run();
            insert.reset();

            for (const auto& g : genres) {
                genre.bind(1, id).bind(2, g);
                // The failure is reported again with the title and the genre, so that the faulty
                // line of the file can be found.
                try {
                    genre.run();
                } catch (const DatabaseError&) {
                    throw std::runtime_error("anime.tsv: title " + std::to_string(id) + " names the unknown genre " + g);
                }
                genre.reset();
            }

            // Filler labels: "5" labels episode 5 "فلر"; "12=الأخيرة" gives episode 12 its own label.
            std::map<int, std::string> labels;
            for (const auto& entry : splitOn(field(row, "fillers"), ',')) {
                const auto equals = entry.find('=');
                // Without '=', find returns npos and substr(0, npos) is the whole entry, so the
                // number parses in both forms. When an episode is listed twice, the later entry
                // wins.
                labels[std::stoi(entry.substr(0, equals))] = equals == std::string::npos ? "فلر" : entry.substr(equals + 1);
            }
            // Episodes listed here are stored with enable_comment 0, all others with 1.
            std::set<int> closed;
            for (const auto& entry : splitOn(field(row, "closed"), ','))
                closed.insert(std::stoi(entry));
            const auto names = splitOn(field(row, "episode_names"), '|');
            const int count = static_cast<int>(numberField(row, "episodes"));
            for (int number = 1; number <= count; ++number) {
                // Names are matched by place, the first to episode 1. With 2 names and 12
                // episodes, numbers 3 to 12 get the general name with their number.
                const std::string episodeName = static_cast<std::size_t>(number) <= names.size()
                    ? names[static_cast<std::size_t>(number - 1)]
                    : "الحلقة " + std::to_string(number);
                // Every episode of a title shares one picture base, stored without size or
                // extension; the details answer adds "-170.png" or "-300.png" to it. The count()
                // test comes first because labels[number] would insert an empty entry.
                episode.bind(1, id)
                    .bind(2, number)
                    .bind(3, episodeName)
                    .bind(4, labels.count(number) ? labels[number] : std::string())
                    .bind(5, closed.count(number) ? 0 : 1)
                    .bind(6, "episodes/" + std::to_string(id))
                    .bind(7, episodeTime(addedAt, day, number, count));
                episode.run();
                episode.reset();
            }
        }
    }

    // The files name an episode by title and number, since its row id is only assigned on
    // insertion. A pair that matches nothing stops the seeding, so a source or comment cannot
    // point at a missing episode.
    std::int64_t episodeId(std::int64_t animeId, std::int64_t number) const
    {
        auto query = m_db.prepare("SELECT id FROM episodes WHERE anime_id = ? AND number = ?");
        query.bind(1, animeId).bind(2, number);
        if (!query.step())
            throw std::runtime_error(
                "no episode " + std::to_string(number) + " of title " + std::to_string(animeId) + " in the catalogue");
        return query.integer(0);
    }

    void loadVideoSources()
    {
        auto insert = m_db.prepare("INSERT INTO video_sources (episode_id, quality, file, note) VALUES (?, ?, ?, ?)");
        for (const auto& row : rowsOf("video-sources.tsv")) {
            const std::string file = field(row, "file");
            // A "-" in the file column is stored as empty text; any other value is kept as
            // written.
            insert.bind(1, episodeId(numberField(row, "anime"), numberField(row, "episode")))
                .bind(2, field(row, "quality"))
                .bind(3, file == "-" ? std::string() : file)
                .bind(4, field(row, "note"));
            insert.run();
            insert.reset();
        }
    }

    void loadNews()
    {
        auto insert = m_db.prepare("INSERT INTO news (id, title, image, content, published_at) VALUES (?, ?, ?, ?, ?)");
        for (const auto& row : rowsOf("news.tsv")) {
            const std::int64_t id = numberField(row, "id");
            // The article text comes from a separate file named in the row, relative to the seed
            // folder, and the image path is derived from the id: item 4 gets news/4.png. With
            // days_ago 3, the item is dated 259200 seconds before now.
            insert.bind(1, id)
                .bind(2, field(row, "title"))
                .bind(3, "news/" + std::to_string(id) + ".png")
                .bind(4, readText(m_folder / field(row, "file")))
                .bind(5, m_now - numberField(row, "days_ago") * kDay);
            insert.run();
            insert.reset();
        }
    }

    // The authors of the demo comments. They have no usable password: nobody signs in as them.
    void loadUsers()
    {
        // The empty password_hash and confirmed = 1 are fixed in the SQL, so the six parameters
        // below skip them; adding a column there means renumbering the binds.
        auto insert = m_db.prepare("INSERT INTO users (username, email, password_hash, activation_code, confirmed,"
                                   " uniqid, picture, is_admin, created_at) VALUES (?, ?, '', ?, 1, ?, ?, ?, ?)");
        for (const auto& row : rowsOf("users.tsv")) {
            insert.bind(1, field(row, "username"))
                .bind(2, field(row, "email"))
                .bind(3, secrets::randomDigits(6))
                .bind(4, secrets::randomHex(16))
                .bind(5, "/media/avatars/" + field(row, "avatar") + ".png")
                .bind(6, numberField(row, "admin"))
                .bind(7, m_now - 90 * kDay);
            insert.run();
            insert.reset();
        }
    }

    void loadComments()
    {
        // The subquery turns the username into its id; for a name that is not in users it yields
        // NULL instead of failing by itself.
        auto insert = m_db.prepare("INSERT INTO comments (kind, target_id, user_id, content, created_at, likes,"
                                   " dislikes) VALUES (?, ?, (SELECT id FROM users WHERE username = ?), ?, ?, ?, ?)");
        for (const auto& row : rowsOf("comments.tsv")) {
            const std::string kind = field(row, "kind");
            const std::int64_t animeId = numberField(row, "anime");
            // What target_id refers to depends on kind: an episode's row id for "episode", the
            // title's id for anything else. The two ranges can overlap, so target_id has meaning
            // only together with kind.
            const std::int64_t target = kind == "episode" ? episodeId(animeId, numberField(row, "episode")) : animeId;
            insert.bind(1, kind)
                .bind(2, target)
                .bind(3, field(row, "user"))
                .bind(4, field(row, "content"))
                .bind(5, m_now - numberField(row, "minutes_ago") * 60)
                .bind(6, numberField(row, "likes"))
                .bind(7, numberField(row, "dislikes"));
            try {
                insert.run();
            } catch (const DatabaseError&) {
                throw std::runtime_error("comments.tsv: unknown user " + field(row, "user"));
            }
            insert.reset();
        }
    }

    // A ready account for trying the community features (the tour signs in with it); its
    // details go to the outbox too. The password is the demo setting `demo.password` (a demo
    // value, published with the demo data); without one it is made up at random.
    void createGuestAccount()
    {
        const std::string email = settings::read(m_db, "demo.email");
        const std::string username = settings::read(m_db, "demo.username");
        // Both settings are needed; clearing either one leaves the demo without a guest account
        // and without its message.
        if (email.empty() || username.empty())
            return;
        std::string password = settings::read(m_db, "demo.password");
        if (password.empty())
            password = secrets::randomWord(12);
        m_db.prepare("INSERT INTO users (username, email, password_hash, activation_code, confirmed, uniqid, picture,"
                     " created_at) VALUES (?, ?, ?, ?, 1, ?, '/media/avatars/1.png', ?)")
            .bind(1, username)
            .bind(2, email)
            .bind(3, secrets::hashPassword(password))
            .bind(4, secrets::randomDigits(6))
            .bind(5, secrets::randomHex(16))
            .bind(6, m_now)
            .run();
        // The table holds only the hash, so a password made up above can be read only in this
        // message.
        m_outbox.write(email, "حساب التجربة",
            "حساب جاهز لتجربة التعليقات والنسخ الاحتياطي:\n\nالبريد الالكتروني: " + email
                + "\nكلمة المرور: " + password + "\nاسم المستخدم: " + username);
    }

    Database& m_db;
    Outbox& m_outbox;
    fs::path m_folder;
    // Read once, so that all rows of one seeding are dated from the same moment, however long the
    // loading takes.
    std::int64_t m_now;
};

} // namespace

bool seedDemoCatalogue(Database& db, Outbox& outbox, const std::filesystem::path& seedDir)
{
    // A row here means an earlier seeding was committed. The check runs before the transaction, so
    // a start with a seeded database does not wait for the write turn.
    auto seeded = db.prepare("SELECT 1 FROM meta WHERE key = 'seeded'");
    if (seeded.step())
        return false;
    Transaction transaction(db);
    Seeder(db, outbox, seedDir).run();
    // Written in the same transaction as the rows, so the marker cannot exist without them; after
    // a failed seeding the next call starts from the beginning.
    db.prepare("INSERT INTO meta (key, value) VALUES ('seeded', ?)")
        .bind(1, std::to_string(std::time(nullptr)))
        .run();
    transaction.commit();
    return true;
}
