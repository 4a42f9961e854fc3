import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { ApiError } from "../../api/apiError";
import { FakeScheduler } from "../../runs/testing/fakeScheduler";
import { createPaperRuntime } from "../paperRuntime";
import { fakePaperPorts } from "../testing/fakePaperPorts";
import { makeWorkspace } from "../testing/fixtures";
import { PaperSetupDialog } from "./PaperSetupDialog";

const TEMPLATES = {
  templates: [{ template_id: 4, name: "临床研究论著", paper_type: "article", degree: "none", sections: [] }],
};

async function setUp(templates: unknown = TEMPLATES) {
  const fake = fakePaperPorts(makeWorkspace({ project: null }));
  fake.ports.getPaperOptions.mockResolvedValue(templates);
  const runtime = createPaperRuntime(fake.ports, { scheduler: new FakeScheduler() });
  await runtime.selectConversation(7);
  return { ...fake, runtime };
}

describe("PaperSetupDialog", () => {
  it("submits the trimmed topic, the chosen template and the material", async () => {
    const { runtime } = await setUp();
    const onSubmit = vi.fn(async () => undefined);
    render(<PaperSetupDialog runtime={runtime} onClose={() => {}} onSubmit={onSubmit} />);
    const submit = await screen.findByRole("button", { name: "继续" });
    expect(submit).toBeDisabled();
    await userEvent.type(screen.getByLabelText("论文主题"), "  肠道菌群 ");
    await userEvent.selectOptions(screen.getByLabelText("论文格式"), "临床研究论著");
    await userEvent.type(screen.getByLabelText("参考材料（选填）"), "摘要");
    await userEvent.click(submit);
    expect(onSubmit).toHaveBeenCalledWith("肠道菌群", 4, "摘要");
  });

  it("says so when no template is offered and keeps 继续 disabled", async () => {
    const { runtime } = await setUp({ templates: [] });
    render(<PaperSetupDialog runtime={runtime} onClose={() => {}} onSubmit={async () => {}} prepared />);
    expect(await screen.findByText("当前没有可用论文格式。")).toBeInTheDocument();
    await userEvent.type(screen.getByLabelText("论文主题"), "主题");
    expect(screen.getByRole("button", { name: "继续" })).toBeDisabled();
    expect(screen.queryByLabelText("参考材料（选填）")).toBeNull();
  });

  it("shows a failed workspace read with 重试 that reads again, and keeps 继续 disabled", async () => {
    const { runtime, answer, ports } = await setUp();
    answer(new ApiError(404, "会话不存在"));
    await runtime.refresh().catch(() => undefined);
    render(<PaperSetupDialog runtime={runtime} onClose={() => {}} onSubmit={async () => {}} initialTopic="主题" initialTemplateId={4} />);
    expect(await screen.findByRole("alert")).toHaveTextContent("会话不存在");
    await waitFor(() => expect(screen.getByRole("button", { name: "继续" })).toBeDisabled());
    const reads = ports.getPaperWorkspace.mock.calls.length;
    await userEvent.click(screen.getByRole("button", { name: "重试" }));
    await waitFor(() => expect(ports.getPaperWorkspace.mock.calls.length).toBe(reads + 1));
    await waitFor(() => expect(screen.getByRole("button", { name: "继续" })).toBeEnabled());
  });

  it("closes on Escape", async () => {
    const { runtime } = await setUp();
    const onClose = vi.fn();
    render(<PaperSetupDialog runtime={runtime} onClose={onClose} onSubmit={async () => {}} />);
    await userEvent.type(await screen.findByLabelText("论文主题"), "{Escape}");
    expect(onClose).toHaveBeenCalled();
  });
});
