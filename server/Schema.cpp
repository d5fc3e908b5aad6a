/*
 * Holds the SQLite schema as one script and runs it against the database it is given. Each
 * statement does nothing when its table, index or row is already there, so a repeated run keeps
 * existing data. That also means an edited column definition takes effect in new databases only;
 * an existing table stays as it was until it is altered separately.
 */
#include "Schema.h"

#include "Database.h"

namespace {

// Composite primary keys hold one row per pair: a second vote or report by the same user on a
// comment conflicts with the first. comments.target_id has no REFERENCES clause, because kind
// decides whether it means an episode or an anime, so deleting either leaves its comments in
// place. The likes and dislikes columns are plain numbers that the schema does not tie to
// comment_votes. With COLLATE NOCASE the usernames Reader and reader count as the same, for ASCII
// letters only. While foreign keys are enforced, a season or age rating still used by an anime
// cannot be deleted.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);

-- Operator-editable switches and texts: the settings dictionary of the content answers,
-- the message of the day, the broadcast message and the comment rules.
CREATE TABLE IF NOT EXISTS settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL,
  note TEXT NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS age_ratings (
  age TEXT PRIMARY KEY,
  for_children INTEGER NOT NULL DEFAULT 0,
  position INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS seasons (name TEXT PRIMARY KEY, position INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS genres (name TEXT PRIMARY KEY, position INTEGER NOT NULL DEFAULT 0);

CREATE TABLE IF NOT EXISTS anime (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  keywords TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL,
  kind TEXT NOT NULL DEFAULT 'series' CHECK (kind IN ('series', 'movie')),
  year TEXT NOT NULL,
  season TEXT NOT NULL REFERENCES seasons(name),
  age TEXT NOT NULL REFERENCES age_ratings(age),
  rank TEXT NOT NULL DEFAULT '0',
  story TEXT NOT NULL DEFAULT '',
  related_id INTEGER NOT NULL DEFAULT 0,
  hidden INTEGER NOT NULL DEFAULT 0,
  day INTEGER NOT NULL DEFAULT 0,
  visits INTEGER NOT NULL DEFAULT 0,
  added_at INTEGER NOT NULL,
  poster TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS anime_related ON anime(related_id);

CREATE TABLE IF NOT EXISTS anime_genres (
  anime_id INTEGER NOT NULL REFERENCES anime(id) ON DELETE CASCADE,
  genre TEXT NOT NULL REFERENCES genres(name) ON DELETE CASCADE,
  PRIMARY KEY (anime_id, genre)
);

CREATE TABLE IF NOT EXISTS episodes (
  id INTEGER PRIMARY KEY,
  anime_id INTEGER NOT NULL REFERENCES anime(id) ON DELETE CASCADE,
  number INTEGER NOT NULL,
  name TEXT NOT NULL,
  filer TEXT NOT NULL DEFAULT '',
  enable_comment INTEGER NOT NULL DEFAULT 1,
  picture TEXT NOT NULL DEFAULT '',
  added_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS episodes_anime ON episodes(anime_id, number);

-- Exceptions to the default sample video of each quality: another file, no file (''), a note.
CREATE TABLE IF NOT EXISTS video_sources (
  episode_id INTEGER NOT NULL REFERENCES episodes(id) ON DELETE CASCADE,
  quality TEXT NOT NULL CHECK (quality IN ('1', '2')),
  file TEXT NOT NULL,
  note TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (episode_id, quality)
);

CREATE TABLE IF NOT EXISTS news (
  id INTEGER PRIMARY KEY,
  title TEXT NOT NULL,
  image TEXT NOT NULL DEFAULT '',
  content TEXT NOT NULL DEFAULT '',
  views INTEGER NOT NULL DEFAULT 0,
  published_at INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY,
  username TEXT NOT NULL UNIQUE COLLATE NOCASE,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  reset_hash TEXT NOT NULL DEFAULT '',
  reset_expires INTEGER NOT NULL DEFAULT 0,
  activation_code TEXT NOT NULL,
  confirmed INTEGER NOT NULL DEFAULT 0,
  uniqid TEXT NOT NULL UNIQUE,
  picture TEXT NOT NULL DEFAULT '',
  is_admin INTEGER NOT NULL DEFAULT 0,
  renamed INTEGER NOT NULL DEFAULT 0,
  push_token TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  last_backup_at INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS comments (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('episode', 'anime')),
  target_id INTEGER NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  content TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  likes INTEGER NOT NULL DEFAULT 0,
  dislikes INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS comments_target ON comments(kind, target_id, created_at);

CREATE TABLE IF NOT EXISTS comment_votes (
  comment_id INTEGER NOT NULL REFERENCES comments(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  vote INTEGER NOT NULL CHECK (vote IN (1, -1)),
  PRIMARY KEY (comment_id, user_id)
);

CREATE TABLE IF NOT EXISTS comment_reports (
  comment_id INTEGER NOT NULL REFERENCES comments(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (comment_id, user_id)
);

CREATE TABLE IF NOT EXISTS device_tokens (
  token TEXT PRIMARY KEY,
  device_model TEXT NOT NULL DEFAULT '',
  system_version TEXT NOT NULL DEFAULT '',
  env_type TEXT NOT NULL DEFAULT '',
  updated_at INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL DEFAULT 0);

INSERT OR IGNORE INTO meta (key, value) VALUES ('schema_version', '1');
)sql";

} // namespace

void createSchema(Database& db)
{
    db.executeScript(kSchema);
}
