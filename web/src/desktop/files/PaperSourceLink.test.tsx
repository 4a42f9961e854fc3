import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";

import { deferred, type Deferred } from "../../test/deferred";
import { PaperSourceLink } from "./PaperSourceLink";

describe("PaperSourceLink", () => {
  it("opens once at a time, shows a failure below the button and clears it on the next try", async () => {
    const user = userEvent.setup();
    const calls: Deferred<void>[] = [];
    const open = () => {
      const call = deferred<void>();
      calls.push(call);
      return call.promise;
    };
    render(<PaperSourceLink url="https://example.org/a" open={open} />);
    await user.click(screen.getByRole("button", { name: "打开来源 ↗" }));
    expect(screen.getByRole("button", { name: "正在打开…" })).toBeDisabled();
    await user.click(screen.getByRole("button", { name: "正在打开…" }));
    expect(calls).toHaveLength(1);
    await act(async () => calls[0]!.reject(new Error("")));
    expect(screen.getByRole("alert")).toHaveTextContent("无法打开来源，请稍后重试。");

    await user.click(screen.getByRole("button", { name: "打开来源 ↗" }));
    expect(screen.queryByRole("alert")).toBeNull();
    await act(async () => calls[1]!.resolve());
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("ignores a result that arrives after it left the screen", async () => {
    const call = deferred<void>();
    const user = userEvent.setup();
    const view = render(<PaperSourceLink url="https://example.org/a" open={() => call.promise} />);
    await user.click(screen.getByRole("button"));
    view.unmount();
    await act(async () => call.reject(new Error("late")));
  });
});
