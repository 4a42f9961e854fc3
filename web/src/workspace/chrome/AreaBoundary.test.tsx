import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { AreaBoundary } from "./AreaBoundary";

/** Draws its text, or fails to render while `fault` holds a message. */
const state: { fault: string | null } = { fault: null };
function Fragile({ text }: { text: string }) {
  if (state.fault !== null) throw new Error(state.fault);
  return <p>{text}</p>;
}

function Window({ conversation, onFault }: { conversation: number; onFault: (error: unknown) => void }) {
  return (
    <>
      <AreaBoundary label="会话列表">
        <p>会话列表内容</p>
      </AreaBoundary>
      <AreaBoundary label="对话内容" resetKey={conversation} onFault={onFault}>
        <Fragile text={`对话 ${conversation}`} />
      </AreaBoundary>
    </>
  );
}

describe("an area boundary", () => {
  beforeEach(() => {
    state.fault = null;
    // React reports every caught render fault on the console as well.
    vi.spyOn(console, "error").mockImplementation(() => {});
  });
  afterEach(() => vi.restoreAllMocks());

  it("keeps a render fault inside its area, tells it once, and draws the area again on 重试", async () => {
    const user = userEvent.setup();
    const onFault = vi.fn();
    state.fault = "messages[0].content.map is not a function";
    render(<Window conversation={1} onFault={onFault} />);

    const fallback = screen.getByRole("alert", { name: "对话内容无法显示" });
    expect(fallback).toHaveTextContent("对话内容暂时无法显示");
    expect(fallback).toHaveTextContent("技术信息：messages[0].content.map is not a function");
    expect(screen.getByText("会话列表内容")).toBeInTheDocument();
    expect(onFault).toHaveBeenCalledTimes(1);

    state.fault = null;
    await user.click(screen.getByRole("button", { name: "重试" }));
    expect(screen.getByText("对话 1")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("draws the area again when what it shows changes, and cuts a long fault's text", () => {
    state.fault = "x".repeat(5000);
    const { rerender } = render(<Window conversation={1} onFault={() => {}} />);
    const detail = screen.getByRole("alert").querySelector(".area-boundary-detail")!;
    expect(detail.textContent!.length).toBeLessThan(220);

    state.fault = null;
    rerender(<Window conversation={2} onFault={() => {}} />);
    expect(screen.getByText("对话 2")).toBeInTheDocument();
  });
});
