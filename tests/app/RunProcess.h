// Runs the voxloop executable as a child process (no shell) and collects its exit status,
// standard output and standard error; optionally with variables taken out of its environment,
// or sent a signal once a file it writes exists.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace VoxloopTest
{

struct ProcessResult
{
    int exitCode = -1;
    bool exited = false; // ended by itself (not killed by a signal)
    std::string out;
    std::string err;
};

struct RunSettings
{
    std::vector<std::string> unsetEnv; // variable names the child does not inherit
    std::vector<std::string> setEnv;   // "NAME=value" the child gets instead of what it would inherit
    int signal = 0;                    // sent once signalWhenWritten has content (then a moment later)
    std::string signalWhenWritten;
    std::string stdoutPath; // where the child's standard output goes instead (e.g. /dev/full)
};

inline ProcessResult RunVoxloop(const std::vector<std::string>& i_Args, const RunSettings& i_Settings = {})
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("voxloop-run-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string outPath = (dir / "out.txt").string();
    const std::string errPath = (dir / "err.txt").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string& stdoutPath = i_Settings.stdoutPath.empty() ? outPath : i_Settings.stdoutPath;
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args{VOXLOOP_EXE};
    args.insert(args.end(), i_Args.begin(), i_Args.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
    {
        bool keep = true;
        for (const std::string& name : i_Settings.unsetEnv)
            keep &= !(std::strncmp(*e, name.c_str(), name.size()) == 0 && (*e)[name.size()] == '=');
        for (const std::string& pair : i_Settings.setEnv)
            keep &= std::strncmp(*e, pair.c_str(), pair.find('=') + 1) != 0;
        if (keep)
            env.push_back(*e);
    }
    std::vector<std::string> setEnv = i_Settings.setEnv;
    for (std::string& pair : setEnv)
        env.push_back(pair.data());
    env.push_back(nullptr);

    ProcessResult r;
    pid_t pid = 0;
    if (posix_spawn(&pid, VOXLOOP_EXE, &actions, nullptr, argv.data(), env.data()) == 0)
    {
        int status = 0;
        if (i_Settings.signal != 0)
        {
            // Wait (for at most a minute) until the run has written what the caller waits for, then
            // signal it: a file's mere existence comes too early on a slow (sanitised) build.
            std::error_code ec;
            for (int i = 0; i < 6000 && !(fs::exists(i_Settings.signalWhenWritten, ec) &&
                                          fs::file_size(i_Settings.signalWhenWritten, ec) > 0);
                 ++i)
            {
                if (waitpid(pid, &status, WNOHANG) == pid)
                {
                    pid = 0;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (pid != 0)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                ::kill(pid, i_Settings.signal);
            }
        }
        if (pid != 0)
            waitpid(pid, &status, 0);
        r.exited = WIFEXITED(status);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    auto slurp = [](const std::string& p)
    {
        std::string s;
        if (FILE* f = std::fopen(p.c_str(), "rb"))
        {
            char buf[4096];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                s.append(buf, n);
            std::fclose(f);
        }
        return s;
    };
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    fs::remove_all(dir);
    return r;
}

// A scratch folder removed at the end of the test.
class ScratchDir
{
public:
    explicit ScratchDir(const std::string& i_Tag)
    {
        m_Path =
            (std::filesystem::temp_directory_path() / ("voxloop-" + i_Tag + "-" + std::to_string(::getpid())))
                .string();
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~ScratchDir() { std::filesystem::remove_all(m_Path); }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

} // namespace VoxloopTest
