// Table chat: wrapping a long message for a chat row (the history's 160 wide lines), the cost a
// message from the server adds to the frame it arrives in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/games/dz/table/chat/ChatVo.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace {

struct Stage {
    std::unique_ptr<eng::Renderer> renderer;
    Stage() {
        eng::Director::reset();
        renderer = eng::Renderer::createHeadless(1136, 640);
        eng::TextureCache::getInstance().setRenderer(renderer->sdl(), renderer->pixelScale());
    }
    ~Stage() {
        eng::TextureCache::getInstance().setRenderer(nullptr, 1);
        eng::Director::reset();
        renderer.reset();
    }
};

// 2,000 characters of table talk: Chinese, Latin, digits and punctuation.
std::string longMessage() {
    const std::string piece = "土豪我们做个朋友吧！ALL IN 他，1.5万 the pot is mine… ";
    std::string out;
    size_t chars = 0;
    while (chars < 2000) {
        for (size_t i = 0; i < piece.size() && chars < 2000;) {
            const auto c = static_cast<unsigned char>(piece[i]);
            const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            out.append(piece, i, len);
            i += len;
            ++chars;
        }
    }
    return out;
}

void BM_WrapMessageOf2000Characters(benchmark::State& state) {
    Stage st;
    const std::string text = longMessage();
    auto label = eng::Label::create("", felt::ChatVo::FONT_SIZE);
    size_t lines = 0;
    for (auto _ : state) {
        const std::string wrapped = felt::ChatVo::getLabelStringByLimitWidth(*label, text, felt::ChatVo::TEXT_WRAP);
        lines = static_cast<size_t>(std::count(wrapped.begin(), wrapped.end(), '\n')) + 1;
        benchmark::DoNotOptimize(wrapped.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_WrapMessageOf2000Characters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
