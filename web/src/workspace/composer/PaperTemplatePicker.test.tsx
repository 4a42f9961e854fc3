import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import type { PaperTemplate } from "./composerDraft";
import { PaperTemplatePicker } from "./PaperTemplatePicker";
import { template } from "./testing/draftFixtures";
import { deferred } from "../../test/deferred";

const second: PaperTemplate = {
  ...template,
  template_id: 8,
  name: "学位论文",
  paper_type: "thesis",
  sections: [{ id: "a", title: "绪论", required: true }],
};

describe("PaperTemplatePicker", () => {
  it("loads, shows the failure with 重试, then the cards with the selected one marked", async () => {
    const user = userEvent.setup();
    const first = deferred<PaperTemplate[]>();
    const listTemplates = vi.fn().mockReturnValueOnce(first.promise).mockResolvedValueOnce([template, second]);
    const onSelect = vi.fn();
    render(<PaperTemplatePicker runtime={{ listTemplates }} selectedId={8} disabled={false} onSelect={onSelect} />);
    expect(screen.getByRole("status")).toHaveTextContent("正在加载可用模板…");
    first.reject(new Error("模板服务不可用"));
    expect(await screen.findByRole("alert")).toHaveTextContent("模板服务不可用 重试");
    await user.click(screen.getByRole("button", { name: "重试" }));
    expect(await screen.findByText("选择模板并描述主题；发送后，在对话中选择要写的章节。")).toBeInTheDocument();
    const review = screen.getByRole("button", { name: /综述模板/ });
    expect(review).toHaveTextContent("▤综述模板引言 · 方法使用模板 →");
    expect(review).toHaveAttribute("aria-pressed", "false");
    expect(screen.getByRole("button", { name: /学位论文/ })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByRole("button", { name: /学位论文/ })).toHaveTextContent("已添加到输入框");
    await user.click(review);
    expect(onSelect).toHaveBeenCalledWith(template);
  });

  it("says when there is no template, and disables the cards while busy", async () => {
    const { rerender } = render(
      <PaperTemplatePicker
        runtime={{ listTemplates: async () => [] }}
        selectedId={null}
        disabled={false}
        onSelect={() => {}}
      />,
    );
    expect(await screen.findByText("当前没有可用论文模板。")).toHaveAttribute("role", "status");
    const broken = { ...template, template_id: 9, name: { zh: "坏模板" } } as unknown as PaperTemplate;
    rerender(
      <PaperTemplatePicker
        key="busy"
        runtime={{ listTemplates: async () => [template, broken] }}
        selectedId={null}
        disabled
        onSelect={() => {}}
      />,
    );
    expect(await screen.findByRole("button", { name: /综述模板/ })).toBeDisabled();
    // A template a stored draft could not restore is not offered, and the picker says so.
    expect(screen.getAllByRole("button")).toHaveLength(1);
    expect(screen.getByText("有 1 个论文模板的记录不完整，暂不提供。")).toHaveAttribute("role", "status");
  });
});
