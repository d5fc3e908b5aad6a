/*
 * Hands out database connections under a lock and takes each back when its lease is destroyed, the
 * latest returned going out first, so a lease must not outlive its pool.
 */
#include "ConnectionPool.h"

#include "Database.h"

ConnectionPool::ConnectionPool(std::string path, std::function<void(Database&)> prepare)
    : m_path(std::move(path))
    , m_prepare(std::move(prepare))
    , m_writeTurn(std::make_shared<std::mutex>())
{
}

ConnectionPool::~ConnectionPool() = default;

ConnectionPool::Lease ConnectionPool::borrow()
{
    {
        std::lock_guard guard(m_lock);
        if (!m_idle.empty()) {
            auto db = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(db));
        }
    }
    // Opened outside the lock: opening reads the file and may wait on it.
    auto db = std::make_unique<Database>(m_path, m_writeTurn);
    // Runs before the lease exists: if it throws, the connection is closed and never reaches the
    // idle list.
    if (m_prepare)
        m_prepare(*db);
    return Lease(*this, std::move(db));
}

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<Database> db)
    : m_pool(pool)
    , m_db(std::move(db))
{
}

ConnectionPool::Lease::~Lease()
{
    std::lock_guard guard(m_pool.m_lock);
    m_pool.m_idle.push_back(std::move(m_db));
}
