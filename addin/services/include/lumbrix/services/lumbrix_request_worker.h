// The add-in's request worker: carries out every request of the tree control (one method per
// row of the protocol's request table). The IDE services answer the questions about the IDE
// and change projects; the line classifier answers ParseCommentState; the requests that
// create or edit state machine files call the source generator's requests, working in the
// IDE's documents (each editing request one undo step), with the add-in's message boxes and
// output pane and the file type of its settings.
#pragma once

#include "lumbrix/protocol/request_worker.h"
#include "lumbrix/services/ide_services.h"
#include "lumbrix/generator/ide_generator_access.h"
#include "lumbrix/generator/messages.h"

namespace velmora::lumbrix {

class LumbrixRequestWorker final : public RequestWorker {
  public:
    explicit LumbrixRequestWorker(IdeServices &services);

#define RAMULO_WORKER_OVERRIDE(dispid, name, result, params, answer) result name params override;
    RAMULO_REQUESTS(RAMULO_WORKER_OVERRIDE)
#undef RAMULO_WORKER_OVERRIDE

  private:
    // The IDE's documents and projects as the generator reaches them; new application files
    // join their project as AddSrcHdrFilesToPrj adds them.
    class GeneratorIde final : public generator::IdeGeneratorAccess {
      public:
        explicit GeneratorIde(IdeServices &services)
            : IdeGeneratorAccess(services.GetIde()), services_(services) {}
        bool AddFilesToProject(const std::string &project, const std::string &source,
                               const std::string &header, const std::string &eventIdFile) override;

      private:
        IdeServices &services_;
    };

    // The generator's message boxes and pane lines, shown by the add-in.
    class GeneratorMessages final : public generator::MessageSink {
      public:
        explicit GeneratorMessages(IdeServices &services) : services_(services) {}
        void ErrorBox(std::string_view text, generator::BoxTitle title) override;
        void PaneLine(std::string_view text) override;

      private:
        IdeServices &services_;
    };

    IdeServices &services_;
    GeneratorIde generatorIde_;
    GeneratorMessages generatorMessages_;
};

} // namespace velmora::lumbrix
