import { render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import type { ConversationDetail } from "../../runs/protocol/records";
import { message } from "../../runs/testing/fixtures";
import { initialProgressOpenState } from "../chrome/progressOpenReducer";
import { ChatMessageList } from "./ChatMessageList";

function conversation(count: number): ConversationDetail {
  const messages = Array.from({ length: count }, (_, i) =>
    message({ id: i + 1, role: i % 2 ? "assistant" : "user", content: `第 ${i + 1} 条：**内容**` }),
  );
  return { id: 1, title: "长对话", updated_at: "2025-03-01T08:00:00.000Z", messages, tasks: [], runs: [] };
}

function list(detail: ConversationDetail, highlightedMessageId: number | null = null) {
  const none = () => Promise.reject(new Error("none"));
  return (
    <section className="tsw-conversation-canvas">
      <ChatMessageList
        detail={detail}
        activity={null}
        activeMessageId={null}
        progress={initialProgressOpenState}
        onToggleProgress={() => {}}
        readRunHistory={none}
        onSelectAction={() => {}}
        files={null}
        highlightedMessageId={highlightedMessageId}
        loadPreview={none}
        onOpenFiles={() => {}}
      />
    </section>
  );
}

/** An observer that reports nothing in view: only the blocks the list keeps are drawn. */
class NothingInView {
  observe() {}
  disconnect() {}
}

afterEach(() => vi.unstubAllGlobals());

describe("ChatMessageList in a long conversation", () => {
  it("draws the newest rows and a located reply; the others stand in with their ids", () => {
    vi.stubGlobal("IntersectionObserver", NothingInView);
    const { container } = render(list(conversation(5000), 7));
    const drawn = [...container.querySelectorAll("article[data-message-id]")].map((row) =>
      Number(row.getAttribute("data-message-id")),
    );
    expect(drawn).toContain(5000);
    expect(drawn).toContain(7);
    expect(drawn.length).toBeLessThanOrEqual(120);
    const standIns = container.querySelectorAll(".tsw-row-stand-in[data-message-id]");
    expect(standIns.length + drawn.length).toBe(5000);
    expect(container.querySelector('.tsw-row-stand-in[data-message-id="2500"]')).not.toBeNull();
  }, 120_000);

  it("draws every row of a short conversation", () => {
    vi.stubGlobal("IntersectionObserver", NothingInView);
    const { container } = render(list(conversation(60)));
    expect(container.querySelectorAll("article[data-message-id]")).toHaveLength(60);
    expect(container.querySelector(".tsw-row-stand-in")).toBeNull();
  });
});
