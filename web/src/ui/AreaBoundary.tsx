import { Component, type ErrorInfo, type ReactNode } from "react";
import "./areaBoundary.css";
import "./quietButton.css";

export interface AreaBoundaryProps {
  /** What the area is, in the user's words ("对话内容", "会话列表"…). */
  label: string;
  /** A change of this value (another conversation, another section) draws the area again. */
  resetKey?: unknown;
  /** Told once per fault, e.g. to stop reopening what failed. */
  onFault?: (error: unknown) => void;
  /** Offered beside "重试" in the fallback (e.g. signing out from a broken list). */
  extra?: ReactNode;
  /** Classes that place the fallback where the area stood; `hidden` while the area is not shown. */
  className?: string;
  hidden?: boolean;
  children: ReactNode;
}

interface AreaBoundaryState {
  error: unknown;
  resetKey: unknown;
}

/** Keeps a render fault inside one area of the window: the rest of the program goes on working. */
export class AreaBoundary extends Component<AreaBoundaryProps, AreaBoundaryState> {
  override state: AreaBoundaryState = { error: null, resetKey: this.props.resetKey };

  static getDerivedStateFromError(error: unknown): Partial<AreaBoundaryState> {
    return { error: error ?? new Error("unknown render fault") };
  }

  static getDerivedStateFromProps(
    props: AreaBoundaryProps,
    state: AreaBoundaryState,
  ): Partial<AreaBoundaryState> | null {
    if (props.resetKey === state.resetKey) return null;
    return { error: null, resetKey: props.resetKey };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error(`${this.props.label} failed to render`, error, info.componentStack);
    this.props.onFault?.(error);
  }

  override render() {
    const { error } = this.state;
    if (error === null) return this.props.children;
    const detail = error instanceof Error ? error.message : String(error);
    return (
      <section
        className={this.props.className ? `area-boundary ${this.props.className}` : "area-boundary"}
        hidden={this.props.hidden}
        role="alert"
        aria-label={`${this.props.label}无法显示`}
      >
        <strong>{this.props.label}暂时无法显示</strong>
        <p>数据格式异常或界面出错，程序其他部分仍可使用。可以重试，或先打开其他内容。</p>
        <p className="area-boundary-detail">技术信息：{detail.slice(0, 200)}</p>
        <div className="area-boundary-actions">
          <button type="button" className="quiet-button" onClick={() => this.setState({ error: null })}>
            重试
          </button>
          {this.props.extra}
        </div>
      </section>
    );
  }
}
