import { render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import type { ConversationDetail } from "../../runs/protocol/records";
import { message, taskRecord } from "../../runs/testing/fixtures";
import { ChatMessageList } from "./ChatMessageList";
import { messageListProps } from "./testing/messageListProps";

function conversation(count: number): ConversationDetail {
  const messages = Array.from({ length: count }, (_, i) =>
    message({ id: i + 1, role: i % 2 ? "assistant" : "user", content: `第 ${i + 1} 条：**内容**` }),
  );
  return { id: 1, title: "长对话", updated_at: "2025-03-01T08:00:00.000Z", messages, tasks: [], runs: [] };
}

function list(detail: ConversationDetail, highlightedMessageId: number | null = null) {
  return (
    <section className="tsw-conversation-canvas">
      <ChatMessageList {...messageListProps(detail, { highlightedMessageId })} />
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
  it("draws the newest rows and a located reply; each run of the others is one spacer of their height", () => {
    vi.stubGlobal("IntersectionObserver", NothingInView);
    const { container } = render(list(conversation(5000), 2507));
    const drawn = [...container.querySelectorAll("article[data-message-id]")].map((row) =>
      Number(row.getAttribute("data-message-id")),
    );
    expect(drawn).toContain(5000);
    expect(drawn).toContain(2507);
    expect(drawn.length).toBeLessThanOrEqual(30);
    // Drawn blocks and spacers follow each other and stand for every block, in order, once.
    const parts = [...container.querySelector(".message-list")!.children].map((child) => ({
      spacer: child.classList.contains("tsw-row-spacer"),
      from: Number(child.getAttribute("data-from")),
      to: Number(child.getAttribute("data-to")),
      rows: Number(child.getAttribute("data-rows")),
      height: parseFloat((child as HTMLElement).style.height || "0"),
    }));
    expect(parts.filter((part) => part.spacer)).toHaveLength(2);
    expect(parts.map((part) => [part.from, part.to]).flat()).toEqual(
      parts.flatMap((part, i) => [i === 0 ? 0 : parts[i - 1]!.to, part.to]),
    );
    // Every row is drawn or counted in a spacer whose height is at least a short row's for each.
    const spacers = parts.filter((part) => part.spacer);
    expect(drawn.length + spacers.reduce((sum, part) => sum + part.rows, 0)).toBe(5000);
    for (const part of spacers) expect(part.height).toBeGreaterThan(part.rows * 56);
  }, 120_000);

  it("draws every row of a short conversation", () => {
    vi.stubGlobal("IntersectionObserver", NothingInView);
    const { container } = render(list(conversation(20)));
    expect(container.querySelectorAll("article[data-message-id]")).toHaveLength(20);
    expect(container.querySelector(".tsw-row-spacer")).toBeNull();
  });
});

describe("ChatMessageList as a reply's task ends", () => {
  it("keeps the reply's elements when the running status leaves", () => {
    const detail = conversation(2);
    const task = taskRecord({ task_id: "task-2", user_message_id: 1, assistant_message_id: 2, status: "running" });
    const { container, rerender } = render(list({ ...detail, tasks: [task] }));
    const reply = container.querySelector(".agent-markdown");
    expect(reply?.textContent).toContain("第 2 条");
    rerender(list({ ...detail, tasks: [{ ...task, status: "succeeded" }] }));
    expect(container.querySelector(".agent-markdown")).toBe(reply);
  });
});
