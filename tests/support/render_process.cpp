#include "support/render_process.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace orvalo::test {

namespace {

constexpr int kRunTimeoutMs = 120000;

std::string Bytes(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

RenderRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDir,
                     const std::vector<std::pair<std::string, std::string>>& environment,
                     const std::vector<std::string>& unset) {
    QProcess p;
    if (!workingDir.empty()) p.setWorkingDirectory(QString::fromStdString(workingDir));
    if (!environment.empty() || !unset.empty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : environment)
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        for (const std::string& name : unset) env.remove(QString::fromStdString(name));
        p.setProcessEnvironment(env);
    }
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    p.start(QString::fromStdString(program), list);
    RenderRun run;
    run.finished = p.waitForFinished(kRunTimeoutMs);
    if (!run.finished) {
        p.kill();
        p.waitForFinished();
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = Bytes(p.readAllStandardOutput());
    run.err = Bytes(p.readAllStandardError());
    return run;
}

}  // namespace

RenderRun RunRender(const std::vector<std::string>& args, const std::string& workingDir,
                    const std::vector<std::pair<std::string, std::string>>& environment,
                    const std::vector<std::string>& unset) {
    return RunProgram(ORVALO_RENDER_BIN, args, workingDir, environment, unset);
}

RenderRun RunRenderAt(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workingDir,
                      const std::vector<std::pair<std::string, std::string>>& environment) {
    return RunProgram(program, args, workingDir, environment, {});
}

}  // namespace orvalo::test
