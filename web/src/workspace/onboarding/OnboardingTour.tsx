import "./onboarding.css";

import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";

import { browserStorage, type WebStorage } from "../../lib/webStorage";
import { HINTS, introSteps, targetSelector } from "./onboardingContent";
import {
  freshRecord,
  HINT_KINDS,
  loadOnboardingRecord,
  onboardingKey,
  READ_FAILED_NOTICE,
  saveOnboardingRecord,
  WRITE_FAILED_NOTICE,
  type HintKind,
  type OnboardingRecord,
} from "./onboardingRecord";
import { placeOnboardingCard, pointerShape, type Box, type CardPlacement } from "./placement";
import { findTarget, isTargetVisible, surfaceHasBlocker, visibleBounds } from "./visibility";
import { watchOnboardingLayout } from "./watchOnboardingLayout";

export interface OnboardingAvailability {
  ready: boolean;
  visible: boolean;
  blank: boolean;
  hasDraft: boolean;
  busy: boolean;
  blocked: boolean;
}

export interface HintObservation {
  key: string;
  selector: string;
}

export interface OnboardingTourProps {
  userId: number | string;
  surface: string;
  availability: OnboardingAvailability;
  contextId: number | null;
  submission: number;
  observations: Partial<Record<HintKind, HintObservation>>;
  hintsAllowed: boolean;
  storage?: WebStorage;
}

type Shown = { type: "intro"; step: number } | { type: "hint"; kind: HintKind } | null;
type CloseReason = "skip" | "complete" | "acknowledge" | "interrupt";

interface Layout {
  placement: CardPlacement;
  width: number;
  highlight: Box;
}

const CARD_MAX_WIDTH = 352;

function surfaceElement(surface: string): HTMLElement | null {
  return document.querySelector<HTMLElement>(`[data-onboarding-surface="${surface}"]`);
}

function isFocusable(element: Element | null): element is HTMLElement {
  if (!(element instanceof HTMLElement) || !element.isConnected) return false;
  if (element.closest("[hidden], [inert], [aria-hidden='true']")) return false;
  if (
    element instanceof HTMLButtonElement ||
    element instanceof HTMLTextAreaElement ||
    element instanceof HTMLInputElement
  ) {
    return !element.disabled;
  }
  if (element instanceof HTMLAnchorElement && element.href) return true;
  return element.tabIndex !== -1 && element.hasAttribute("tabindex");
}

/** The five-step introduction once per user, then one-time hints; rebuilt per user and surface. */
export function OnboardingTour(props: OnboardingTourProps) {
  return <Tour key={`${props.surface}:${props.userId}`} {...props} />;
}

function Tour({
  userId,
  surface,
  availability,
  contextId,
  submission,
  observations,
  hintsAllowed,
  storage = browserStorage,
}: OnboardingTourProps) {
  const key = onboardingKey(surface, userId);
  const steps = introSteps(surface);
  const [record, setRecord] = useState<OnboardingRecord | null>(() => loadOnboardingRecord(storage, key));
  const [notice, setNotice] = useState<string | null>(() => (record === null ? READ_FAILED_NOTICE : null));
  const [stopped, setStopped] = useState(record === null);
  const [shown, setShown] = useState<Shown>(null);
  const [layout, setLayout] = useState<Layout | null>(null);
  const [queueVersion, setQueueVersion] = useState(0);
  const queue = useRef<HintKind[]>([]);
  const started = useRef(false);
  const returnFocus = useRef<Element | null>(null);
  const card = useRef<HTMLDivElement>(null);
  const submissionContext = useRef<{ contextId: number | null } | null>(null);
  const previous = useRef({
    contextId,
    submission,
    keys: {} as Partial<Record<HintKind, string>>,
    ready: availability.ready,
  });

  const available =
    availability.ready &&
    availability.visible &&
    availability.blank &&
    !availability.hasDraft &&
    !availability.busy &&
    !availability.blocked;

  const persist = useCallback(
    (next: OnboardingRecord) => {
      setRecord(next);
      if (!saveOnboardingRecord(storage, key, next)) {
        setNotice(WRITE_FAILED_NOTICE);
        setStopped(true);
        queue.current = [];
      }
    },
    [storage, key],
  );

  const close = useCallback(
    (reason: CloseReason) => {
      const current = shown;
      if (current === null) return;
      if (reason === "skip" || reason === "complete") {
        persist({ ...(record ?? freshRecord()), intro: reason === "skip" ? "skipped" : "completed" });
      } else if (reason === "acknowledge" && current.type === "hint" && record && !record.seen.includes(current.kind)) {
        persist({ ...record, seen: [...record.seen, current.kind] });
      }
      if (reason === "skip" || (reason === "interrupt" && current.type === "intro")) queue.current = [];
      setShown(null);
      setLayout(null);
      if (current.type === "intro") {
        const back = returnFocus.current;
        returnFocus.current = null;
        queueMicrotask(() => {
          if (isFocusable(back)) back.focus();
          else document.querySelector<HTMLElement>('[data-onboarding-target="input"]')?.focus();
        });
      }
    },
    [shown, record, persist],
  );

  // The introduction: once per creation of the tour, when available and nothing blocks the surface.
  useEffect(() => {
    if (!available || stopped || started.current || shown !== null || record?.intro !== "pending") return;
    const element = surfaceElement(surface);
    if (!element) return;
    return watchOnboardingLayout(element, null, [], () => {
      if (started.current || surfaceHasBlocker(element)) return;
      started.current = true;
      returnFocus.current = document.activeElement;
      setShown({ type: "intro", step: 0 });
    });
  }, [available, stopped, shown, record, surface]);

  // An introduction ends as soon as the tour is no longer available; a hint when not ready or visible.
  useEffect(() => {
    if (shown?.type === "intro" && !available) close("interrupt");
    if (shown?.type === "hint" && (!availability.ready || !availability.visible || !hintsAllowed)) close("interrupt");
  }, [shown, available, availability.ready, availability.visible, hintsAllowed, close]);

  // Queueing hints as the conversation, the sends and the observed elements change.
  const observationKeys = HINT_KINDS.map((kind) => observations[kind]?.key ?? "").join("\u0000");
  useEffect(() => {
    const prev = previous.current;
    const submissionChanged = submission !== prev.submission;
    let interrupt = false;
    if (submissionChanged) {
      submissionContext.current = { contextId };
    } else if (contextId !== prev.contextId) {
      if (submissionContext.current && submissionContext.current.contextId === null && contextId !== null) {
        submissionContext.current = { contextId };
      } else {
        submissionContext.current = null;
        queue.current = [];
        interrupt = true;
      }
    }
    if (!availability.visible) {
      submissionContext.current = null;
      queue.current = [];
    } else if (!availability.ready) {
      queue.current = [];
    }
    const keys: Partial<Record<HintKind, string>> = {};
    for (const kind of HINT_KINDS) {
      const observed = observations[kind];
      if (observed) keys[kind] = observed.key;
    }
    if (!stopped && record?.intro === "completed" && (prev.ready || submissionContext.current)) {
      for (const kind of HINT_KINDS) {
        const observed = observations[kind];
        if (!observed || record.seen.includes(kind)) continue;
        const changed = observed.key !== prev.keys[kind] || (kind === "progress" && submissionChanged);
        const allowed = kind === "preview" || submissionContext.current !== null;
        const already = queue.current.includes(kind) || (shown?.type === "hint" && shown.kind === kind);
        if (changed && allowed && !already) queue.current.push(kind);
      }
    }
    previous.current = {
      contextId,
      submission,
      keys: availability.ready ? keys : prev.keys,
      ready: availability.ready,
    };
    if (interrupt && shown !== null) close("interrupt");
    setQueueVersion((version) => version + 1);
    // The observations are read through their keys.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [contextId, submission, observationKeys, availability.ready, availability.visible, record === null]);

  // Showing the first queued hint whose target can be seen.
  useEffect(() => {
    if (shown !== null || stopped || !hintsAllowed || !availability.visible || queue.current.length === 0) return;
    const element = surfaceElement(surface);
    if (!element) return;
    const selectors = queue.current.flatMap((kind) => (observations[kind] ? [observations[kind]!.selector] : []));
    return watchOnboardingLayout(element, null, selectors, () => {
      if (surfaceHasBlocker(element)) return;
      for (const kind of queue.current) {
        const observed = observations[kind];
        const target = observed ? findTarget(element, observed.selector) : null;
        if (target && isTargetVisible(target)) {
          queue.current = queue.current.filter((queued) => queued !== kind);
          setShown({ type: "hint", kind });
          return;
        }
      }
    });
  }, [shown, stopped, hintsAllowed, availability.visible, queueVersion, surface, observations]);

  const step = shown?.type === "intro" ? shown.step : -1;
  // The introduction is a modal dialog: its main button takes the focus at each step, once the card is
  // placed (a card still hidden while it is measured cannot take it).
  const placed = layout !== null;
  useEffect(() => {
    if (step >= 0 && placed) card.current?.querySelector<HTMLButtonElement>(".tsw-onboarding-next")?.focus();
  }, [step, placed]);
  // Keys go to the dialog wherever the focus is: Escape skips, Tab goes round the card's buttons only.
  const introShown = step >= 0;
  useEffect(() => {
    if (!introShown) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        event.preventDefault();
        event.stopPropagation();
        close("skip");
        return;
      }
      if (event.key !== "Tab") return;
      const buttons = Array.from(card.current?.querySelectorAll<HTMLButtonElement>("button:not(:disabled)") ?? []);
      if (buttons.length === 0) return;
      const at = buttons.indexOf(document.activeElement as HTMLButtonElement);
      const next =
        at < 0
          ? event.shiftKey
            ? buttons.length - 1
            : 0
          : (at + (event.shiftKey ? -1 : 1) + buttons.length) % buttons.length;
      event.preventDefault();
      buttons[next]!.focus();
    };
    document.addEventListener("keydown", onKey, true);
    return () => document.removeEventListener("keydown", onKey, true);
  }, [introShown, close]);

  // Placing the card beside what is shown, on every layout change.
  const selector =
    shown === null
      ? null
      : shown.type === "intro"
        ? targetSelector(steps[shown.step]!.target)
        : (observations[shown.kind]?.selector ?? null);
  useLayoutEffect(() => {
    if (shown === null || selector === null) return;
    const element = surfaceElement(surface);
    const isIntro = shown.type === "intro";
    if (isIntro) {
      const target = element ? findTarget(element, selector) : null;
      target?.scrollIntoView?.({ block: "nearest", inline: "nearest" });
    }
    if (!element) {
      console.warn("[Tessary onboarding] target unavailable", { surface, target: selector });
      close("interrupt");
      return;
    }
    return watchOnboardingLayout(element, card.current, [selector], () => {
      const target = findTarget(element, selector);
      const lost = () => (isIntro ? close("interrupt") : setLayout(null));
      if (!target) {
        if (isIntro) console.warn("[Tessary onboarding] target unavailable", { surface, target: selector });
        return lost();
      }
      if (surfaceHasBlocker(element)) return lost();
      if (!isIntro && !isTargetVisible(target)) return setLayout(null);
      const bounds = visibleBounds(target, "card");
      const width = Math.min(CARD_MAX_WIDTH, bounds.width - 24);
      if (width <= 0) return setLayout(null);
      const rect = target.getBoundingClientRect();
      const targetBox = { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
      const height = card.current?.offsetHeight ?? 0;
      const placement = placeOnboardingCard(bounds, targetBox, { width, height });
      if (!placement) return lost();
      const highlight = { left: rect.left - 5, top: rect.top - 5, width: rect.width + 10, height: rect.height + 10 };
      setLayout((old) =>
        old &&
        old.width === width &&
        old.placement.side === placement.side &&
        old.placement.left === placement.left &&
        old.placement.top === placement.top &&
        old.placement.pointer === placement.pointer &&
        old.highlight.left === highlight.left &&
        old.highlight.top === highlight.top &&
        old.highlight.width === highlight.width &&
        old.highlight.height === highlight.height
          ? old
          : { placement, width, highlight },
      );
    });
    // A new step or hint places anew.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [shown?.type, step, selector, surface]);

  const noticeView = notice && (
    <div className="tsw-onboarding-notice" role="status" data-onboarding-ui="">
      <span>{notice}</span>
      <button type="button" aria-label="关闭教程提示" onClick={() => setNotice(null)}>
        ×
      </button>
    </div>
  );
  if (shown === null) return noticeView || null;

  const isIntro = shown.type === "intro";
  const content = isIntro ? steps[shown.step]! : HINTS[shown.kind];
  const titleId = `tsw-onboarding-title-${surface}`;
  const cardHeight = card.current?.offsetHeight ?? 0;
  const pointer = layout ? pointerShape(layout.placement, { width: layout.width, height: cardHeight }) : null;
  const body = (
    <>
      {layout && (
        <div
          className={isIntro ? "tsw-onboarding-highlight" : "tsw-onboarding-highlight tsw-onboarding-hint-highlight"}
          data-onboarding-ui=""
          style={{
            left: layout.highlight.left,
            top: layout.highlight.top,
            width: layout.highlight.width,
            height: layout.highlight.height,
          }}
        />
      )}
      {pointer && (
        <svg
          className="tsw-onboarding-pointer"
          data-onboarding-ui=""
          width={pointer.width}
          height={pointer.height}
          viewBox={`0 0 ${pointer.width} ${pointer.height}`}
          style={{ left: pointer.left, top: pointer.top }}
          aria-hidden="true"
        >
          <path d={pointer.path} />
        </svg>
      )}
      <div
        ref={card}
        className={isIntro ? "tsw-onboarding-card" : "tsw-onboarding-card tsw-onboarding-hint"}
        data-onboarding-ui=""
        data-side={layout?.placement.side}
        role={isIntro ? undefined : "status"}
        style={{
          left: layout?.placement.left ?? 0,
          top: layout?.placement.top ?? 0,
          width: layout?.width ?? CARD_MAX_WIDTH,
          visibility: layout ? "visible" : "hidden",
        }}
      >
        <div className="tsw-onboarding-heading">
          <span>{isIntro ? `${shown.step + 1} / ${steps.length}` : "使用提示"}</span>
          <button type="button" aria-label="关闭教程" onClick={() => close(isIntro ? "skip" : "acknowledge")}>
            ×
          </button>
        </div>
        <h2 id={isIntro ? titleId : undefined}>{content.title}</h2>
        <p>{content.text}</p>
        <div className="tsw-onboarding-footer">
          {isIntro ? (
            <>
              <button type="button" onClick={() => close("skip")}>
                跳过
              </button>
              {shown.step > 0 && (
                <button type="button" onClick={() => setShown({ type: "intro", step: shown.step - 1 })}>
                  上一步
                </button>
              )}
              <button
                type="button"
                className="tsw-onboarding-next"
                onClick={() =>
                  shown.step === steps.length - 1
                    ? close("complete")
                    : setShown({ type: "intro", step: shown.step + 1 })
                }
              >
                {shown.step === steps.length - 1 ? "完成" : "下一步"}
              </button>
            </>
          ) : (
            <button type="button" className="tsw-onboarding-next" onClick={() => close("acknowledge")}>
              知道了
            </button>
          )}
        </div>
      </div>
    </>
  );
  return (
    <>
      {noticeView}
      {isIntro ? (
        <div
          className="tsw-onboarding-overlay"
          role="dialog"
          aria-modal="true"
          aria-labelledby={titleId}
          data-onboarding-ui=""
          onDragEnter={() => close("interrupt")}
        >
          {body}
        </div>
      ) : (
        body
      )}
    </>
  );
}
