import { act, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import { DEMO_USER } from "../../session/testing/sessionHarness";
import { SettingsCentre } from "../../account/centre/SettingsCentre";
import type { ConversationDetail } from "../../runs/protocol/records";
import { message } from "../../runs/testing/fixtures";
import { FakeConversationStore, liveActivity } from "../../runs/testing/fakeConversationStore";
import { DesktopSidebar } from "../sidebar/DesktopSidebar";
import { frameStores, signedInEachTest } from "../testing/frameFakes";
import { DesktopFrame } from "./DesktopFrame";

// The real components, counted.
vi.mock("../sidebar/DesktopSidebar", async (importOriginal) => {
  const original = await importOriginal<typeof import("../sidebar/DesktopSidebar")>();
  return { ...original, DesktopSidebar: vi.fn(original.DesktopSidebar) };
});
vi.mock("../../account/centre/SettingsCentre", async (importOriginal) => {
  const original = await importOriginal<typeof import("../../account/centre/SettingsCentre")>();
  return { ...original, SettingsCentre: vi.fn(original.SettingsCentre) };
});

const ACTIVE = 12;

function detail(reply: string): ConversationDetail {
  return {
    id: ACTIVE,
    title: "肺癌筛查文献综述",
    updated_at: "2025-03-05T06:07:00.000Z",
    messages: [
      message({ id: 1, role: "user", content: "总结筛查结果" }),
      message({ id: 2, role: "assistant", content: reply }),
    ],
    tasks: [],
    runs: [],
  };
}

/** As the store publishes a streamed piece: the reply's conversation detail, nothing else. */
function showReply(store: FakeConversationStore, reply: string) {
  const next = detail(reply);
  act(() => store.set({ activeConversation: next, conversationDetails: new Map([[ACTIVE, next]]) }));
}

const signedIn = signedInEachTest();

describe("DesktopFrame while a reply streams", { timeout: 15_000 }, () => {
  it("draws each piece in the conversation without drawing the sidebar or the settings again", async () => {
    const store = new FakeConversationStore(
      [
        { id: ACTIVE, title: "肺癌筛查文献综述", updated_at: "2025-03-05T06:07:00.000Z" },
        { id: 9, title: "队列研究设计", updated_at: "2025-03-04T06:07:00.000Z" },
      ],
      { activeId: ACTIVE, activity: [ACTIVE] },
    );
    const stores = frameStores();
    render(<DesktopFrame session={signedIn().session} {...stores} runtime={store} user={DEMO_USER} />);
    showReply(store, "第一段");
    expect(await screen.findByText("第一段")).toBeInTheDocument();
    const sidebarRenders = vi.mocked(DesktopSidebar).mock.calls.length;
    const settingsRenders = vi.mocked(SettingsCentre).mock.calls.length;

    for (const reply of ["第一段，第二段", "第一段，第二段，第三段"]) {
      showReply(store, reply);
      expect(screen.getByText(reply)).toBeInTheDocument();
    }
    expect(vi.mocked(DesktopSidebar).mock.calls.length).toBe(sidebarRenders);
    expect(vi.mocked(SettingsCentre).mock.calls.length).toBe(settingsRenders);

    // What the sidebar does show still reaches it: a renamed conversation and a run starting elsewhere.
    act(() =>
      store.set({
        conversations: [
          { id: ACTIVE, title: "筛查结果汇总", updated_at: "2025-03-05T06:07:00.000Z" },
          { id: 9, title: "队列研究设计", updated_at: "2025-03-04T06:07:00.000Z" },
        ],
      }),
    );
    const list = screen.getByRole("complementary");
    expect(within(list).getByText("筛查结果汇总")).toBeInTheDocument();
    act(() =>
      store.set({
        activityByConversationId: new Map([
          [ACTIVE, liveActivity()],
          [9, liveActivity()],
        ]),
      }),
    );
    const other = within(list).getByText("队列研究设计").closest("li")!;
    expect(other.querySelector(".mini-activity")).not.toBeNull();
  });
});
