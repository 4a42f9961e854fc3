import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import type { WebStorage } from "../../lib/webStorage";
import { OnboardingTour, type OnboardingAvailability } from "./OnboardingTour";
import { onboardingKey, parseOnboardingRecord } from "./onboardingRecord";
import { placeOnboardingCard } from "./placement";
import { tourGate, tourReady, workUnderWay, type TourConditions, type WorkUnderWay } from "./tourReadiness";

describe("the tour record", () => {
  it.each([
    [null, { version: 1, intro: "pending", seen: [] }],
    [
      '{"version":1,"intro":"completed","seen":["files","preview"]}',
      { version: 1, intro: "completed", seen: ["files", "preview"] },
    ],
    ['{"version":1,"intro":"completed","seen":["files","files"]}', null],
    ['{"version":2,"intro":"pending","seen":[]}', null],
    ['{"version":1,"intro":"later","seen":[]}', null],
    ['{"version":1,"intro":"pending","seen":["other"]}', null],
    ['{"version":1,"intro":"pending","seen":{}}', null],
    ["[]", null],
    ["null", null],
    ["{broken", null],
  ])("%s reads as %j", (text, expected) => {
    expect(parseOnboardingRecord(text)).toEqual(expected);
  });
});

describe("placing the card", () => {
  const bounds = { left: 0, top: 0, width: 1000, height: 800 };
  const card = { width: 300, height: 120 };

  it("prefers below, then above, right and left, with the pointer on the target", () => {
    expect(placeOnboardingCard(bounds, { left: 100, top: 100, width: 200, height: 40 }, card)).toEqual({
      side: "bottom",
      left: 50,
      top: 156,
      pointer: 200,
    });
    expect(placeOnboardingCard(bounds, { left: 100, top: 700, width: 200, height: 40 }, card)?.side).toBe("top");
    expect(placeOnboardingCard(bounds, { left: 20, top: 100, width: 40, height: 640 }, card)?.side).toBe("right");
    expect(placeOnboardingCard(bounds, { left: 900, top: 100, width: 60, height: 640 }, card)?.side).toBe("left");
  });

  it("gives no place when nothing fits", () => {
    expect(placeOnboardingCard(bounds, { left: 0, top: 0, width: 1000, height: 800 }, card)).toBeNull();
    expect(
      placeOnboardingCard(
        { left: 0, top: 0, width: 200, height: 800 },
        { left: 10, top: 10, width: 10, height: 10 },
        card,
      ),
    ).toBeNull();
  });
});

function memoryStorage(
  initial: Record<string, string> = {},
  failWrites = false,
): WebStorage & { data: Record<string, string> } {
  const data = { ...initial };
  return {
    data,
    getItem: (key) => data[key] ?? null,
    setItem: (key, value) => {
      if (failWrites) throw new Error("quota");
      data[key] = value;
    },
    removeItem: (key) => void delete data[key],
  };
}

const ready: OnboardingAvailability = {
  ready: true,
  visible: true,
  blank: true,
  hasDraft: false,
  busy: false,
  blocked: false,
};

function Surface({ children }: { children: React.ReactNode }) {
  return (
    <div data-onboarding-surface="desktop">
      {["input", "upload", "capabilities", "send", "history"].map((target) => (
        <button key={target} type="button" data-onboarding-target={target}>
          {target}
        </button>
      ))}
      {children}
    </div>
  );
}

describe("the introduction", () => {
  beforeEach(() => {
    // jsdom lays nothing out: give every element a box in the middle of the window.
    vi.spyOn(Element.prototype, "getBoundingClientRect").mockReturnValue({
      left: 400,
      top: 300,
      right: 480,
      bottom: 330,
      width: 80,
      height: 30,
      x: 400,
      y: 300,
      toJSON: () => ({}),
    });
    vi.stubGlobal(
      "requestAnimationFrame",
      (callback: FrameRequestCallback) => setTimeout(() => callback(0), 0) as unknown as number,
    );
    vi.stubGlobal("cancelAnimationFrame", (id: number) => clearTimeout(id));
  });
  afterEach(() => vi.unstubAllGlobals());

  const tour = (storage: WebStorage, availability = ready) => (
    <Surface>
      <OnboardingTour
        userId={7}
        surface="desktop"
        availability={availability}
        contextId={null}
        submission={0}
        observations={{}}
        hintsAllowed
        storage={storage}
      />
    </Surface>
  );

  it("keeps the highlight on a target that changes size where it stands", async () => {
    // The question field sits low in the window, so the card stands above it and need not move.
    let height = 20;
    vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
      const box =
        this.getAttribute("data-onboarding-target") === "input"
          ? { left: 400, top: 740, width: 80, height }
          : { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
      return {
        ...box,
        right: box.left + box.width,
        bottom: box.top + box.height,
        x: box.left,
        y: box.top,
        toJSON: () => ({}),
      };
    });
    render(tour(memoryStorage()));
    await screen.findByRole("dialog", { name: "从问题开始" });
    const frame = () => document.querySelector<HTMLElement>(".tsw-onboarding-highlight");
    await waitFor(() => expect(frame()?.style.height).toBe("30px"));
    height = 24;
    act(() => document.querySelector('[data-onboarding-target="input"]')!.setAttribute("style", "min-height: 24px"));
    await waitFor(() => expect(frame()!.style.height).toBe("34px"));
    expect([frame()!.style.left, frame()!.style.top, frame()!.style.width]).toEqual(["395px", "735px", "90px"]);
  });

  it("walks a new user through five steps once and stores the end", async () => {
    const user = userEvent.setup();
    const storage = memoryStorage();
    const view = render(tour(storage));
    expect(await screen.findByRole("dialog", { name: "从问题开始" })).toBeInTheDocument();
    expect(screen.getByText("1 / 5")).toBeInTheDocument();
    for (let step = 0; step < 4; step++) await user.click(screen.getByRole("button", { name: "下一步" }));
    expect(screen.getByRole("dialog", { name: "回来继续" })).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "完成" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(JSON.parse(storage.data[onboardingKey("desktop", 7)]!)).toEqual({
      version: 1,
      intro: "completed",
      seen: [],
    });

    view.unmount();
    render(tour(storage));
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("waits for the workspace's first load before a new user's introduction starts", async () => {
    // A signed-in workspace: the store is idle until activated, then loads its conversations.
    const storage = memoryStorage();
    const at = (store: { active: boolean; loading: boolean }) => ({ ...ready, ready: tourReady(store, false) });
    const view = render(tour(storage, at({ active: false, loading: false })));
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(screen.queryByRole("dialog")).toBeNull();
    view.rerender(tour(storage, at({ active: true, loading: true })));
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(screen.queryByRole("dialog")).toBeNull();
    view.rerender(tour(storage, at({ active: true, loading: false })));
    expect(await screen.findByRole("dialog", { name: "从问题开始" })).toBeInTheDocument();
    expect(tourReady({ loading: false }, false)).toBe(true);
    expect(tourReady({ active: true, loading: false }, true)).toBe(false);
  });

  it("counts Escape as skipping", async () => {
    const user = userEvent.setup();
    const storage = memoryStorage();
    render(tour(storage));
    await screen.findByRole("dialog");
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(JSON.parse(storage.data[onboardingKey("desktop", 7)]!).intro).toBe("skipped");
  });

  it("waits while a popover blocks the surface, and stops when the workspace is not blank", async () => {
    const storage = memoryStorage();
    const view = render(
      <Surface>
        <div data-onboarding-blocker="" />
        <OnboardingTour
          userId={7}
          surface="desktop"
          availability={ready}
          contextId={null}
          submission={0}
          observations={{}}
          hintsAllowed
          storage={storage}
        />
      </Surface>,
    );
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(screen.queryByRole("dialog")).toBeNull();
    view.rerender(tour(storage));
    expect(await screen.findByRole("dialog")).toBeInTheDocument();
    view.rerender(tour(storage, { ...ready, blank: false }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(storage.data[onboardingKey("desktop", 7)]).toBeUndefined();
  });

  it("stops at once with a notice for an unreadable record or a failed save", async () => {
    const user = userEvent.setup();
    const corrupt = memoryStorage({
      [onboardingKey("desktop", 7)]: '{"version":1,"intro":"completed","seen":["files","files"]}',
    });
    const view = render(tour(corrupt));
    expect(screen.getByRole("status")).toHaveTextContent("未能读取本机教程记录，已停止自动引导。");
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(screen.queryByRole("dialog")).toBeNull();
    view.unmount();

    render(tour(memoryStorage({}, true)));
    await screen.findByRole("dialog");
    await user.click(screen.getByRole("button", { name: "跳过" }));
    expect(screen.getByRole("status")).toHaveTextContent("教程进度未能保存到本机，已停止本次自动引导。");
  });
});

describe("the workspace's tour gate", () => {
  const settled: TourConditions = {
    store: { active: true, loading: false },
    restoring: false,
    activeConversationId: 4,
    draftConversationId: 4,
    requestLoadedConversationId: 4,
    visible: true,
    blank: true,
    draftEmpty: true,
    uploadJobs: 0,
    busy: false,
    decisionCard: false,
    tutorialBlocked: false,
    skillLibraryOpen: false,
    paperPanelOpen: false,
    setupDialogOpen: false,
    shelfOpen: false,
    sourcePanelOpen: false,
    issueShown: false,
  };

  it("lets the tour start and hints show in a settled, empty workspace", () => {
    expect(tourGate(settled)).toEqual({
      availability: { ready: true, visible: true, blank: true, hasDraft: false, busy: false, blocked: false },
      hintsAllowed: true,
    });
  });

  it.each<[string, Partial<TourConditions>, { ready: boolean; blocked: boolean; hasDraft: boolean; hints: boolean }]>([
    [
      "the account menu is open",
      { tutorialBlocked: true },
      { ready: true, blocked: true, hasDraft: false, hints: false },
    ],
    [
      "the skill library is open",
      { skillLibraryOpen: true },
      { ready: true, blocked: true, hasDraft: false, hints: false },
    ],
    [
      "the paper panel is open",
      { paperPanelOpen: true },
      { ready: true, blocked: true, hasDraft: false, hints: false },
    ],
    [
      "the setup dialog is open",
      { setupDialogOpen: true },
      { ready: true, blocked: true, hasDraft: false, hints: false },
    ],
    ["the shelf is open", { shelfOpen: true }, { ready: true, blocked: true, hasDraft: false, hints: false }],
    [
      "the source panel is open",
      { sourcePanelOpen: true },
      { ready: true, blocked: true, hasDraft: false, hints: true },
    ],
    ["a message is shown", { issueShown: true }, { ready: true, blocked: true, hasDraft: false, hints: true }],
    [
      "a decision card is shown",
      { decisionCard: true },
      { ready: true, blocked: false, hasDraft: false, hints: false },
    ],
    ["the draft has content", { draftEmpty: false }, { ready: true, blocked: false, hasDraft: true, hints: false }],
    ["a file uploads", { uploadJobs: 1 }, { ready: true, blocked: false, hasDraft: true, hints: false }],
    [
      "the draft is another conversation's",
      { draftConversationId: 3 },
      { ready: false, blocked: false, hasDraft: false, hints: true },
    ],
    [
      "the request state is not loaded",
      { requestLoadedConversationId: null },
      { ready: false, blocked: false, hasDraft: false, hints: true },
    ],
    [
      "the store loads",
      { store: { active: true, loading: true } },
      { ready: false, blocked: false, hasDraft: false, hints: true },
    ],
    ["a conversation is restored", { restoring: true }, { ready: false, blocked: false, hasDraft: false, hints: true }],
    [
      "no conversation is active",
      { activeConversationId: null, draftConversationId: null, requestLoadedConversationId: null },
      { ready: true, blocked: false, hasDraft: false, hints: true },
    ],
  ])("while %s", (_name, change, expected) => {
    const gate = tourGate({ ...settled, ...change });
    expect({
      ready: gate.availability.ready,
      blocked: gate.availability.blocked,
      hasDraft: gate.availability.hasDraft,
      hints: gate.hintsAllowed,
    }).toEqual(expected);
  });
});

describe("work under way", () => {
  const idle: WorkUnderWay = {
    conversationActivities: 0,
    flow: { busyConversationId: undefined, inFlight: new Set() },
    paperBusy: false,
    pendingEcho: false,
    decisionCard: false,
  };

  // A question sent in one conversation is still being answered after the user moved to a blank one.
  it.each<[string, Partial<WorkUnderWay>, boolean]>([
    ["nothing runs", {}, false],
    ["a request runs in another conversation", { flow: { busyConversationId: 7, inFlight: new Set([7]) } }, true],
    ["a new conversation is being created", { flow: { busyConversationId: null, inFlight: new Set([null]) } }, true],
    [
      "an earlier request is still in flight",
      { flow: { busyConversationId: undefined, inFlight: new Set([3]) } },
      true,
    ],
    ["a run streams somewhere", { conversationActivities: 1 }, true],
    ["the paper store works", { paperBusy: true }, true],
    ["an echo waits", { pendingEcho: true }, true],
    ["a decision card is shown", { decisionCard: true }, true],
  ])("when %s", (_name, change, expected) => {
    expect(workUnderWay({ ...idle, ...change })).toBe(expected);
  });
});
