// Runs the voxloop executable as a child process (no shell) and collects its exit status,
// standard output and standard error.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace VoxloopTest
{

struct ProcessResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline ProcessResult RunVoxloop(const std::vector<std::string>& i_Args)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("voxloop-run-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string outPath = (dir / "out.txt").string();
    const std::string errPath = (dir / "err.txt").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args{VOXLOOP_EXE};
    args.insert(args.end(), i_Args.begin(), i_Args.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    ProcessResult r;
    pid_t pid = 0;
    if (posix_spawn(&pid, VOXLOOP_EXE, &actions, nullptr, argv.data(), environ) == 0)
    {
        int status = 0;
        waitpid(pid, &status, 0);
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
