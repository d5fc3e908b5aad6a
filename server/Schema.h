#pragma once

class Database;

// Creates the server's tables when they are missing; safe to run at every start.
void createSchema(Database& db);
