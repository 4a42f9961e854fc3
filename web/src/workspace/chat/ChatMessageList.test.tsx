import { render, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";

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

describe("ChatMessageList in a long conversation", () => {
  it("draws the newest rows and a located reply; each run of the others is one spacer of their height", async () => {
    const { container } = render(list(conversation(5000), 2507));
    await waitFor(() => expect(container.querySelector("article[data-message-id]")).not.toBeNull());
    const drawn = [...container.querySelectorAll("article[data-message-id]")].map((row) =>
      Number(row.getAttribute("data-message-id")),
    );
    expect(drawn).toContain(5000);
    expect(drawn).toContain(2507);
    expect(drawn.length).toBeLessThanOrEqual(20);
    // Drawn rows and spacers follow each other and stand for every row, in order, once.
    const parts = [...container.querySelector(".message-list")!.children].map((child) =>
      child.classList.contains("tsw-row-spacer")
        ? {
            from: Number(child.getAttribute("data-from")),
            to: Number(child.getAttribute("data-to")),
            height: parseFloat((child as HTMLElement).style.height),
          }
        : { row: Number(child.getAttribute("data-message-id")) },
    );
    let next = 0;
    for (const part of parts) {
      if ("row" in part) {
        expect(part.row).toBe(next + 1);
        next += 1;
        continue;
      }
      expect(part.from).toBe(next);
      // At least a short row's height for each row it stands for.
      expect(part.height).toBeGreaterThan((part.to - part.from) * 56);
      next = part.to;
    }
    expect(next).toBe(5000);
    expect(parts.filter((part) => !("row" in part))).toHaveLength(2);
  }, 120_000);

  it("opened anew, shows it is opening and draws its rows in a later task; switched back to, draws them at once", async () => {
    const long = conversation(1000);
    const short = { ...conversation(20), id: 2 };
    const { container, rerender } = render(list(long));
    expect(container.querySelector("article[data-message-id]")).toBeNull();
    expect(container.querySelector('[role="status"]')?.textContent).toContain("正在加载对话");
    await waitFor(() => expect(container.querySelector('article[data-message-id="1000"]')).not.toBeNull());
    expect(container.querySelector('[role="status"]')).toBeNull();
    rerender(list(short));
    expect(container.querySelector('article[data-message-id="20"]')).not.toBeNull();
    rerender(list(long));
    expect(container.querySelector('article[data-message-id="1000"]')).not.toBeNull();
  });

  it("draws every row of a short conversation", () => {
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
