// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { describe, expect, test, vi } from 'vitest';
import { createBusyGuard, kFinished, useOneAtATime } from './use-one-at-a-time';

function held() {
  let release!: () => void;
  let fail!: (reason: unknown) => void;
  const promise = new Promise<void>((resolve, reject) => {
    release = resolve;
    fail = reject;
  });
  return { promise, release, fail };
}

describe('useOneAtATime', () => {
  test.each([
    { end: 'finishes', finish: (task: ReturnType<typeof held>) => task.release() },
    { end: 'fails', finish: (task: ReturnType<typeof held>) => task.fail(new Error('disk full')) },
  ])('a start while a task runs is ignored; once it $end, the next start runs', async ({ finish }) => {
    const tasks = [held(), held()];
    const task = vi.fn((input: string) => tasks[task.mock.calls.length - 1].promise.then(() => void input));
    const { result } = renderHook(() => useOneAtATime(task));

    let first!: Promise<void>;
    act(() => {
      first = result.current.run('first');
      void result.current.run('second');
    });
    expect(task.mock.calls).toEqual([['first']]);
    expect(result.current.running).toBe(true);

    finish(tasks[0]);
    await act(() => first.catch(() => {}));
    expect(result.current.running).toBe(false);

    act(() => void result.current.run('third'));
    expect(task.mock.calls).toEqual([['first'], ['third']]);
    tasks[1].release();
  });

  test('a task that answers it has finished keeps every later start out', async () => {
    const task = vi.fn(() => Promise.resolve(kFinished));
    const { result } = renderHook(() => useOneAtATime(task));
    await act(() => result.current.run());
    expect(result.current.running).toBe(true);
    await act(() => result.current.run());
    expect(task).toHaveBeenCalledTimes(1);
  });

  test("the task's failure reaches the caller", async () => {
    const { result } = renderHook(() => useOneAtATime(() => Promise.reject(new Error('disk full'))));
    await act(() => expect(result.current.run()).rejects.toThrow('disk full'));
    expect(result.current.running).toBe(false);
  });

  test('a guard made outside outlives the screen: the screen opened again shows the task running and starts no second one', async () => {
    const guard = createBusyGuard();
    const running = held();
    const task = vi.fn(() => running.promise);
    const closed = renderHook(() => useOneAtATime(task, guard));
    let first!: Promise<void>;
    act(() => void (first = closed.result.current.run()));
    closed.unmount();

    const reopened = renderHook(() => useOneAtATime(task, guard));
    expect(reopened.result.current.running).toBe(true);
    act(() => void reopened.result.current.run());
    expect(task).toHaveBeenCalledTimes(1);

    running.release();
    await act(() => first);
    expect(reopened.result.current.running).toBe(false);
  });
});
