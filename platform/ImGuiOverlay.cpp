/*
 * Builds one ImGui frame at a time and paints it into a window's framebuffer through an SDL
 * software renderer. Begin makes the context and renderer when needed, feeds the queued events and
 * starts the frame; End finishes it, measures it and compares its hash with the previous one; Draw
 * then paints what End kept. The calls must come in that order, and ImGui's current context is
 * switched on the way in and given back to the caller. Only the event queue is under the lock, so
 * Queue can run on another thread while the rest shares its state unguarded.
 */
#include "platform/ImGuiOverlay.h"

#include "platform/ImGuiEvents.h"
#include "platform/ImGuiLook.h"
#include "platform/Trace.h"

#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

namespace platform {

// Both backends keep their data in the current context, so they shut down before it is destroyed.
// The renderer goes last because its backend's shutdown still frees textures made with it.
ImGuiOverlay::~ImGuiOverlay() {
    if (!itsContext)
        return;
    ImGuiContext* callers = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(itsContext);
    if (itsRenderer)
        ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(itsContext);
    // If the caller's context was this one, it no longer exists, so none is left current.
    ImGui::SetCurrentContext(callers == itsContext ? nullptr : callers);
    if (itsRenderer)
        SDL_DestroyRenderer(itsRenderer);
}

// The flag is read before the lock is taken, so events cost almost nothing while no menu frames
// are running.
void ImGuiOverlay::Queue(const SDL_Event& event) {
    if (!itsListening)
        return;
    std::lock_guard<std::mutex> hold(itsLock);
    itsEvents.push_back(event);
}

// A software renderer is tied to one surface, so a new framebuffer needs a new renderer. Needs
// itsContext to be current. On failure itsRenderer stays null, which makes the next Begin try
// again.
void ImGuiOverlay::MakeRenderer(SDL_Surface* target) {
    if (itsRenderer) {
        ImGui_ImplSDLRenderer_Shutdown();
        SDL_DestroyRenderer(itsRenderer);
    }
    itsTarget = target;
    itsRenderer = SDL_CreateSoftwareRenderer(target);
    if (!itsRenderer) {
        TraceLine(TraceCategory::General, "no renderer for menus: %s", SDL_GetError());
        return;
    }
    ImGui_ImplSDLRenderer_Init(itsRenderer);
}

// On success this context stays current until End, so the ImGui calls in between land in it; on
// failure the caller's context is put back at once.
bool ImGuiOverlay::Begin(SDL_Surface* target) {
    itsCallersContext = ImGui::GetCurrentContext();
    if (!itsContext) {
        itsContext = ImGui::CreateContext();
        ImGui::SetCurrentContext(itsContext);
        UseProgramLook();
        // The pointer's shape is the program's (its hand cursor), not ImGui's.
        ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
        ImGui_ImplSDL2_InitForSDLRenderer(itsWindow);
    }
    ImGui::SetCurrentContext(itsContext);
    if (itsBegun)
        ImGui::EndFrame(); // a frame begun and never shown
    if (target != itsTarget || !itsRenderer)
        MakeRenderer(target);
    if (!itsRenderer) {
        ImGui::SetCurrentContext(itsCallersContext);
        return false;
    }
    std::vector<SDL_Event> events;
    {
        // Swapping the queue out keeps the lock short: Queue never waits while ImGui works through
        // the events.
        std::lock_guard<std::mutex> hold(itsLock);
        events.swap(itsEvents);
    }
    const size_t taken = FeedImGuiFrame(events);
    // Events this frame did not take go back in front of those that arrived meanwhile, which keeps
    // them in order. With 5 events and 3 taken, the last 2 lead the next frame's list.
    if (taken < events.size()) {
        std::lock_guard<std::mutex> hold(itsLock);
        itsEvents.insert(itsEvents.begin(), events.begin() + static_cast<ptrdiff_t>(taken),
                         events.end());
    }
    // The backends go first: the SDL one sets the display size and elapsed time that
    // ImGui::NewFrame reads.
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    itsBegun = true;
    itsListening = true;
    return true;
}

namespace {

// What a frame draws, as one number: its vertices, indices and drawing commands.
size_t HashOf(const ImDrawData& data) {
    size_t hash = static_cast<size_t>(data.CmdListsCount);
    // Each part is mixed into the running value, so the order of the parts counts as well as their
    // content.
    auto mix = [&hash](const void* bytes, size_t size) {
        const size_t part = std::hash<std::string_view>{}({static_cast<const char*>(bytes), size});
        hash ^= part + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    };
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        mix(list.VtxBuffer.Data, static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        mix(list.IdxBuffer.Data, static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& command : list.CmdBuffer) {
            // The fields are copied out one by one, so padding and members that don't affect the
            // picture stay out of the hash.
            const size_t fields[] = {
                static_cast<size_t>(reinterpret_cast<uintptr_t>(command.TextureId)),
                command.ElemCount, command.IdxOffset, command.VtxOffset};
            mix(fields, sizeof fields);
            mix(&command.ClipRect, sizeof command.ClipRect);
        }
    }
    return hash;
}

} // namespace

// Leaves itsDrawn null when there is nothing to paint, which turns the following Draw into a
// no-op.
std::optional<PresentRect> ImGuiOverlay::End() {
    itsDrawn = nullptr;
    itsUnchanged = false;
    // A pass without a frame ends the listening and empties the queue, so old clicks can't reach a
    // menu opened later.
    if (!itsBegun) {
        itsListening = false;
        std::lock_guard<std::mutex> hold(itsLock);
        itsEvents.clear();
        return std::nullopt;
    }
    ImGui::SetCurrentContext(itsContext);
    ImGui::Render();
    itsBegun = false;
    ImDrawData* data = ImGui::GetDrawData();
    ImGui::SetCurrentContext(itsCallersContext);
    if (!data || data->TotalVtxCount == 0)
        return std::nullopt;
    // The bounds of what is drawn, with room for the edges' smoothing and for the software
    // rasteriser, which fills the pixels on a shape's far edges too.
    float left = std::numeric_limits<float>::max(), top = left;
    // lowest() is the most negative float; min() would be the smallest positive one and spoil the
    // maximum.
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    for (int n = 0; n < data->CmdListsCount; ++n)
        for (const ImDrawVert& vertex : data->CmdLists[n]->VtxBuffer) {
            left = std::min(left, vertex.pos.x);
            top = std::min(top, vertex.pos.y);
            right = std::max(right, vertex.pos.x);
            bottom = std::max(bottom, vertex.pos.y);
        }
    itsDrawn = data;
    const size_t hash = HashOf(*data);
    itsUnchanged = hash == itsDrawnHash;
    itsDrawnHash = hash;
    // Rounds outwards, then adds a pixel: x from 10.5 to 20.2 gives 9 to 22.
    return PresentRect{
        static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
        static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1};
}

void ImGuiOverlay::Draw(SDL_Surface* target) {
    if (!itsDrawn)
        return;
    ImGuiContext* callers = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(itsContext);
    if (target != itsTarget) {
        // The window was remade since the frame began; its textures went with the old
        // renderer, so this frame is skipped and the next one draws on the new framebuffer.
        MakeRenderer(target);
        // Forgets the last hash, as nothing has been painted on the new framebuffer yet.
        itsDrawnHash = 0;
    } else if (itsRenderer) {
        ImGui_ImplSDLRenderer_RenderDrawData(itsDrawn);
        // SDL batches drawing commands; the flush makes the pixels reach the surface before it is
        // used.
        SDL_RenderFlush(itsRenderer);
    }
    itsDrawn = nullptr;
    ImGui::SetCurrentContext(callers);
}

} // namespace platform
