import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import type { WebStorage } from "../../lib/webStorage";
import type { ConversationDetail } from "../../runs/protocol/records";
import type { ConversationFiles } from "../../runs/view/types";
import { hintObservations } from "./hintObservations";
import { OnboardingTour, type HintObservation, type OnboardingAvailability } from "./OnboardingTour";
import { onboardingKey, type HintKind } from "./onboardingRecord";

const ready: OnboardingAvailability = {
  ready: true,
  visible: true,
  blank: false,
  hasDraft: false,
  busy: false,
  blocked: false,
};

function storageWith(seen: HintKind[] = []): WebStorage & { data: Record<string, string> } {
  const data: Record<string, string> = {
    [onboardingKey("desktop", 7)]: JSON.stringify({ version: 1, intro: "completed", seen }),
  };
  return {
    data,
    getItem: (key) => data[key] ?? null,
    setItem: (key, value) => void (data[key] = value),
    removeItem: (key) => void delete data[key],
  };
}

/** Two rounds of a conversation: an earlier question and reply with files, and the newest ones. */
function Rows() {
  return (
    <div data-onboarding-surface="desktop">
      {[1, 3].map((question) => (
        <div key={question}>
          <article data-message-id={question}>
            <ul data-onboarding-target="question-attachments" data-round={question}>
              <li>附件</li>
            </ul>
          </article>
          <article data-message-id={question + 1}>
            <button type="button" data-onboarding-target="reply-files" data-round={question}>
              文件
            </button>
          </article>
        </div>
      ))}
      <div data-onboarding-target="progress">进度</div>
      <section data-onboarding-target="preview">预览</section>
    </div>
  );
}

const detail = {
  messages: [
    { id: 1, role: "user", attachments: [{ stored_path: "a" }] },
    { id: 2, role: "assistant" },
    { id: 3, role: "user", attachments: [{ stored_path: "b" }] },
    { id: 4, role: "assistant" },
  ],
} as unknown as ConversationDetail;
// Newest first, as the file list keeps them.
const files = {
  generatedGroups: [
    { messageId: 4, files: [{ key: "new" }] },
    { messageId: 2, files: [{ key: "old" }] },
  ],
} as unknown as Pick<ConversationFiles, "generatedGroups">;

describe("what the tour's hints point at", () => {
  it("the newest files and the latest question's attachments, inside their own message rows", () => {
    render(<Rows />);
    const observed = hintObservations({ progressKey: "r9", detail, files, previewFileKey: "generated:new" });
    expect(observed.files?.key).toBe("4");
    expect(observed.attachments?.key).toBe("3");
    expect(document.querySelector(observed.files!.selector)).toHaveAttribute("data-round", "3");
    expect(document.querySelector(observed.attachments!.selector)).toHaveAttribute("data-round", "3");
    expect(observed.progress).toEqual({ key: "r9", selector: '[data-onboarding-target="progress"]' });
    expect(observed.preview).toEqual({ key: "generated:new", selector: '[data-onboarding-target="preview"]' });
  });

  it("nothing without a run, attachments, files or a preview", () => {
    const bare = { messages: [{ id: 1, role: "user", attachments: [] }] } as unknown as ConversationDetail;
    expect(hintObservations({ progressKey: null, detail: bare, files: null, previewFileKey: null })).toEqual({});
  });
});

describe("the four usage hints", () => {
  beforeEach(() => {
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
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
    Reflect.deleteProperty(document, "elementsFromPoint");
  });

  const observed = hintObservations({ progressKey: "r9", detail, files, previewFileKey: "generated:new" });

  it.each<[HintKind, string, string, boolean]>([
    ["progress", "本次任务的进度", "这里显示本次任务的阶段；需要时可展开详情或停止。", true],
    ["attachments", "材料跟随提问", "本次上传的材料跟随这条提问，便于区分不同轮次。", true],
    ["files", "查看本次文件", "点击高亮按钮，查看这条回复交付的文件；右上角“文件”可查看整个会话。", true],
    ["preview", "阅读与下载", "这里可阅读支持的文件；图片和PDF可缩放，PDF可翻页，也可下载原文件。", false],
  ])("%s: shown on its target once, and 知道了 remembers it", async (kind, title, text, afterSend) => {
    const target = document.createElement("div");
    // Only the hinted element is on top where the tour looks.
    document.elementsFromPoint = () => {
      const hit = document.querySelector(observed[kind]!.selector);
      return hit ? [hit] : [target];
    };
    const storage = storageWith();
    const tour = (submission: number, observations: Partial<Record<HintKind, HintObservation>>) => (
      <>
        <Rows />
        <OnboardingTour
          userId={7}
          surface="desktop"
          availability={ready}
          contextId={7}
          submission={submission}
          observations={observations}
          hintsAllowed
          storage={storage}
        />
      </>
    );
    const view = render(tour(0, {}));
    await act(() => new Promise((resolve) => setTimeout(resolve, 10)));
    view.rerender(tour(afterSend ? 1 : 0, { [kind]: observed[kind]! }));
    const card = await screen.findByRole("status");
    expect(card).toHaveTextContent(title);
    expect(card).toHaveTextContent(text);
    expect(card).toHaveTextContent("使用提示");
    await userEvent.setup().click(screen.getByRole("button", { name: "知道了" }));
    expect(screen.queryByText(title)).toBeNull();
    expect(JSON.parse(storage.data[onboardingKey("desktop", 7)]!).seen).toEqual([kind]);
  });

  it("a hint already seen, or one not after a send, does not show", async () => {
    document.elementsFromPoint = () => [document.querySelector(observed.files!.selector)!];
    const storage = storageWith(["files"]);
    const tour = (submission: number, kinds: HintKind[]) => (
      <>
        <Rows />
        <OnboardingTour
          userId={7}
          surface="desktop"
          availability={ready}
          contextId={7}
          submission={submission}
          observations={Object.fromEntries(kinds.map((kind) => [kind, observed[kind]!]))}
          hintsAllowed
          storage={storage}
        />
      </>
    );
    const view = render(tour(0, []));
    await act(() => new Promise((resolve) => setTimeout(resolve, 10)));
    view.rerender(tour(0, ["attachments"]));
    view.rerender(tour(1, ["attachments", "files"]));
    await act(() => new Promise((resolve) => setTimeout(resolve, 30)));
    expect(screen.queryByRole("status")).toBeNull();
  });
});
