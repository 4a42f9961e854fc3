import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import { WorkspaceNotices } from "./WorkspaceNotices";

describe("the notices above the canvas", () => {
  it("shows the save's banner beside a layout notice, each closed on its own", async () => {
    const user = userEvent.setup();
    const onDismiss = vi.fn();
    const onCloseSave = vi.fn();
    render(
      <WorkspaceNotices
        uploadErrors={null}
        layoutPreferenceIssue="布局设置未能保存到本机。"
        onDismissLayoutPreferenceIssue={onDismiss}
        saveFeedback={{ tone: "success", text: "文件已保存到 /home/u/报告.md" }}
        onCloseSaveFeedback={onCloseSave}
      />,
    );
    expect(screen.getByRole("alert")).toHaveTextContent("布局设置未能保存到本机。");
    const saved = screen.getByRole("status");
    expect(saved).toHaveTextContent("文件已保存到 /home/u/报告.md");
    await user.click(within(saved).getByRole("button", { name: "关闭" }));
    expect(onCloseSave).toHaveBeenCalledTimes(1);
    expect(onDismiss).not.toHaveBeenCalled();
  });

  it("shows nothing without a notice", () => {
    const { container } = render(
      <WorkspaceNotices
        uploadErrors={null}
        layoutPreferenceIssue={null}
        onDismissLayoutPreferenceIssue={() => {}}
        saveFeedback={null}
        onCloseSaveFeedback={() => {}}
      />,
    );
    expect(container).toBeEmptyDOMElement();
  });
});
